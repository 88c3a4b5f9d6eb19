// qm54 check FILE: every problem that would make the programming fail in the repeater, one line
// each; exit 0 when there is none, 1 when there are, 2 when the file does not load or the list
// cannot be written.
#include "cli/verbs.h"
#include "model/document/programming_check.h"
#include "model/image/emem.h"
#include "model/image/map54.h"

namespace qm54::cli {

int RunCheck(const Args& args)
{
    ParsedArgs parsed;
    std::string error;
    if (!ParseArgs(args, {}, parsed, error)) return UsageError("check", error);
    if (parsed.Positional.size() != 1) return UsageError("check", "one data FILE is required");
    TCEmem emem;
    TMap54 map;
    constexpr int kTrouble = 2;
    if (!LoadToolFile(parsed.Positional[0], emem, map)) return kTrouble;
    const std::vector<ProgrammingProblem> problems = CheckProgramming(emem);
    if (WriteOutput("check", ProblemLines(problems, "\n")) != ExitOk) return kTrouble;
    return problems.empty() ? ExitOk : ExitFailed;
}

}  // namespace qm54::cli
