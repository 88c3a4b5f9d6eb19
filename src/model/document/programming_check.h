// The checks a programming must pass before it is written into a repeater: a frequency outside
// the band or off the channel raster, a transmitter on its own receiver, a split the duplexer
// cannot take, identification without its signalling or text, alignment points out of order or
// short of a channel. Each check is one row of the table in programming_check.cpp; the tool's
// check and download and the window's Download and Check Programming walk the same table.
#pragma once

#include "model/image/emem.h"
#include "model/storage/prompter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm54 {

struct ProgrammingProblem {
    std::string_view Check;  // the name of the check's row
    int Channel = 0;         // the channel's number, 0 for a common setting
    std::string Text;        // one line that names the channel or the setting

    bool operator==(const ProgrammingProblem&) const = default;
};

// Every problem of the programming: the common settings first, then channel by channel (only
// the channels in use), each in the order of the table.
std::vector<ProgrammingProblem> CheckProgramming(const TCEmem& emem);

// The closest Tx/Rx split, in kHz, that an installed duplexer of the band takes: 500 on VHF,
// 3000 on UHF (the reasons are beside the figures).
int32_t DuplexerMinSplitKhz(int band);

// The problems' texts, each ended by eol.
std::string ProblemLines(const std::vector<ProgrammingProblem>& problems, std::string_view eol);

// The question of Download when the check finds problems: the list and "Download anyway?", Yes
// and No with No the default. True when the Download goes on: no problems, or Yes; No and a
// closed box cancel it.
bool DownloadDespiteProblems(const std::vector<ProgrammingProblem>& problems, Prompter& prompter);

// The check on demand: the list of problems, or that the programming has none.
void ShowProgrammingCheck(const TCEmem& emem, Prompter& prompter);

}  // namespace qm54
