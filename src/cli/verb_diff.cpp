// qm54 diff A B: every setting in which two data files differ, as the dialogs and the grid show
// it, then the bytes no setting holds; exit 0 when equal, 1 when not, 2 when a file does not load
// or the list cannot be written (as diff(1) does).
// qm54 diff FILE --port DEV: the same between FILE and the repeater as a read brings it, read as
// upload reads it (trace and backup included); 2 also when the repeater cannot be read.
#include "cli/cli_prompter.h"
#include "cli/link_session.h"
#include "cli/verbs.h"
#include "link/clone.h"
#include "link/radio_port.h"
#include "link/safeguards.h"
#include "model/document/programming_diff.h"
#include "model/image/emem.h"
#include "model/image/map54.h"

#include <cstdio>

namespace qm54::cli {

namespace {

constexpr int kTrouble = 2;

int ListDifferences(const std::vector<Difference>& differences)
{
    std::string text;
    for (const Difference& difference : differences) text += DifferenceLine(difference) + "\n";
    if (WriteOutput("diff", text) != ExitOk) return kTrouble;
    return differences.empty() ? ExitOk : ExitFailed;
}

// Reads the repeater on port into map and emem; false (the reason told on stderr) when it could
// not be read whole.
bool ReadRepeater(const std::string& port, const ParsedArgs& parsed, TMap54& map, TCEmem& emem)
{
    CliPrompter terminal;
    TerminalLink observer;
    AfterProgress prompter(terminal, observer);
    auto driver = OpenLinkPort(port, ToolSettleMs, prompter, ToolConnectOptions(observer, parsed));
    if (!driver) return false;
    const LinkTiming timing = ToolLinkTiming();
    CloneLink link{*driver, observer, SystemClock(), timing};
    const Safeguards guards = ToolSafeguards(port, false, parsed.Value("--trace", ""));
    const CloneResult result = GuardedRead(link, prompter, map, emem, guards);
    driver.reset();  // the port is closed before anything else happens
    observer.EndLine();
    if (result == CloneResult::Cancelled) std::fprintf(stderr, "qm54 diff: cancelled\n");
    return result == CloneResult::Ok;
}

}  // namespace

int RunDiff(const Args& args)
{
    ParsedArgs parsed;
    std::string error;
    if (!ParseArgs(args, {{"--port", true}, {"--ca", true}, {"--trace", true}}, parsed, error)) return UsageError("diff", error);
    const std::string port = parsed.Value("--port", "");
    TCEmem a, b;
    TMap54 mapA, mapB;
    if (port.empty()) {
        if (parsed.Values.count("--port") != 0) return UsageError("diff", "--port needs a device");
        if (parsed.Values.count("--trace") != 0) return UsageError("diff", "--trace goes with --port");
        if (parsed.Values.count("--ca") != 0) return UsageError("diff", "--ca goes with --port");
        if (parsed.Positional.size() != 2) return UsageError("diff", "give two data files A and B");
        if (!LoadToolFile(parsed.Positional[0], a, mapA) || !LoadToolFile(parsed.Positional[1], b, mapB))
            return kTrouble;
        return ListDifferences(DiffProgrammings(a, mapA, b, mapB));
    }
    if (parsed.Positional.size() != 1) return UsageError("diff", "give one data FILE with --port");
    // The file first, so that one that does not load never costs a read.
    if (!LoadToolFile(parsed.Positional[0], a, mapA)) return kTrouble;
    SetDefaults(b);
    if (!ReadRepeater(port, parsed, mapB, b)) return kTrouble;
    return ListDifferences(DiffWithRead(a, mapA, mapB.Bytes(), CarriedByRead()));
}

}  // namespace qm54::cli
