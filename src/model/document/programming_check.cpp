#include "model/document/programming_check.h"

#include "model/image/convert.h"
#include "model/image/frequency.h"
#include "model/image/tables.h"
#include "model/settings/service_fields.h"

#include <array>
#include <cstdlib>

namespace qm54 {

namespace {

// What a check looks at: the whole programming, each channel in use, or each frequency of a
// channel in use (Rx always, Tx unless the channel's transmit is inhibited).
enum class Scope { Programming, Channel, Frequency };

enum class Side { Rx, Tx };

struct Subject {
    const TCEmem& Emem;
    const TChannel* Channel = nullptr;  // Channel and Frequency scope
    int Number = 0;                     // the channel's number
    Side FreqSide = Side::Rx;           // Frequency scope
    int64_t Hz = 0;                     // Frequency scope: the frequency looked at

    int Step() const { return Emem.ChannelStep == 1 ? 1 : 0; }
};

struct CheckRow {
    std::string_view Name;
    Scope Looks;
    bool (*Fails)(const Subject&);
    std::string (*Message)(const Subject&);
};

constexpr int64_t kHzPerKhz = 1000;
constexpr int64_t kHzPerMhz = 1000000;
constexpr int kHzDigits = 6;
constexpr int kKhzDigits = 3;
constexpr int kIdAniEni = 1;

// Why these figures: a VHF repeater duplexer for 150-174 MHz is built around the usual 0.6 MHz
// pair and, tuned tight, still holds the transmitter out of the receiver at 0.5 MHz; closer pairs
// need cavities beyond what such a duplexer is. A UHF duplexer for 450-480 MHz is built around the
// usual 5 MHz pair and commonly reaches down to 3 MHz. The image records only that a duplexer is
// installed, not the pair it is tuned to, so the figure is the least any duplexer of the band
// needs, not a check against its tuning.
constexpr std::array<int32_t, 2> kDuplexerMinSplitKhz = {500, 3000};  // VHF, UHF

double Mhz(int64_t hz) { return static_cast<double>(hz) / kHzPerMhz; }
int64_t HzHeld(const TDecimal& f) { return f.ScaledTrunc(kHzDigits); }
int64_t KhzOf(const TDecimal& f) { return f.ScaledTrunc(kKhzDigits); }

const char* SideName(Side side) { return side == Side::Rx ? "Rx" : "Tx"; }

TDecimal PointOf(const TCEmem& emem, Side side, int k)
{
    return side == Side::Rx ? emem.GetRxAdjustFreq(k) : emem.GetTxAdjustFreq(k);
}

// Whether hz is a point of the step's rasters. A frequency in whole kHz is also taken when a
// raster point lies in its kHz: the image keeps whole kHz, so 450.00625 MHz comes back from a
// file or the repeater as 450.006.
bool OnChannelRaster(int step, int64_t hz)
{
    if (IsOnRaster(step, hz)) return true;
    if (hz % kHzPerKhz != 0) return false;
    const ChannelRasters rasters = ChannelStepTable[static_cast<std::size_t>(step)];
    for (const int64_t raster : {rasters.A, rasters.B}) {
        const int64_t point = (hz + raster - 1) / raster * raster;
        if (point < hz + kHzPerKhz) return true;
    }
    return false;
}

// A frequency as the channel grid shows it.
std::string Shown(const Subject& s) { return SnappedFrequencyText(s.Step(), Mhz(s.Hz)) + " MHz"; }

bool OutsideBand(const Subject& s)
{
    const BandRange band = BandRangeOf(s.Emem.Band);
    return s.Hz < band.LowMhz * kHzPerMhz || s.Hz > band.HighMhz * kHzPerMhz;
}

std::string OutsideBandText(const Subject& s)
{
    const BandRange band = BandRangeOf(s.Emem.Band);
    return std::string(SideName(s.FreqSide)) + " " + Shown(s) + " is outside the " +
           OptionName(OptBand, s.Emem.Band == BandUhf ? BandUhf : BandVhf) + " band, " +
           std::to_string(band.LowMhz) + " to " + std::to_string(band.HighMhz) + " MHz";
}

bool OffRaster(const Subject& s) { return !OnChannelRaster(s.Step(), s.Hz); }

std::string OffRasterText(const Subject& s)
{
    const RasterNeighbours nearest = NearestRasterPoints(s.Step(), s.Hz);
    return std::string(SideName(s.FreqSide)) + " " + FrequencyText(Mhz(s.Hz)) + " MHz is not on the " +
           OptionName(OptChannelStep, s.Step()) + " channel raster; the nearest are " +
           FrequencyText(Mhz(nearest.Below)) + " and " + FrequencyText(Mhz(nearest.Above)) + " MHz";
}

// Outside the band says the more; this check is for a band edge that the alignment points do not
// reach.
bool OutsideAlignment(const Subject& s)
{
    if (OutsideBand(s)) return false;
    return s.Hz < HzHeld(PointOf(s.Emem, s.FreqSide, 0)) ||
           s.Hz > HzHeld(PointOf(s.Emem, s.FreqSide, AlignmentPointCount - 1));
}

std::string PointsKey(Side side) { return side == Side::Rx ? "RxAdjustFreq" : "TxAdjustFreq"; }

std::string OutsideAlignmentText(const Subject& s)
{
    const std::string key = PointsKey(s.FreqSide);
    return std::string(SideName(s.FreqSide)) + " " + Shown(s) + " is outside the " + SideName(s.FreqSide) +
           " alignment points, " + ServiceFieldText(s.Emem, key, 0) + " to " +
           ServiceFieldText(s.Emem, key, AlignmentPointCount - 1) + " MHz";
}

bool Transmits(const TChannel& ch) { return ch.TxInhibit == 0; }

bool TxOnRx(const Subject& s)
{
    return Transmits(*s.Channel) && KhzOf(s.Channel->TxFreq) == KhzOf(s.Channel->RxFreq);
}

std::string TxOnRxText(const Subject& s)
{
    return "transmits on its own receive frequency, " +
           SnappedFrequencyText(s.Step(), s.Channel->RxFreq.Value()) + " MHz";
}

int64_t SplitKhz(const TChannel& ch) { return std::llabs(KhzOf(ch.TxFreq) - KhzOf(ch.RxFreq)); }

bool SplitTooClose(const Subject& s)
{
    if (s.Emem.Duplexer == 0 || !Transmits(*s.Channel)) return false;
    const int64_t split = SplitKhz(*s.Channel);
    return split != 0 && split < DuplexerMinSplitKhz(s.Emem.Band);
}

std::string SplitTooCloseText(const Subject& s)
{
    const double split = std::abs(s.Channel->TxFreq.Value() - s.Channel->RxFreq.Value());
    return "Tx and Rx are " + FrequencyText(split) + " MHz apart; the installed duplexer needs at least " +
           FrequencyText(static_cast<double>(DuplexerMinSplitKhz(s.Emem.Band)) / kHzPerKhz) + " MHz on " +
           OptionName(OptBand, s.Emem.Band == BandUhf ? BandUhf : BandVhf);
}

bool AniEniWithoutSignalling(const Subject& s)
{
    const TCEmem& e = s.Emem;
    return s.Channel->IdMode == kIdAniEni && e.DtmfRx == 0 && e.DtmfTx == 0 && e.FiveToneRx == 0 &&
           e.FiveToneTx == 0;
}

std::string AniEniWithoutSignallingText(const Subject&)
{
    return "ANI/ENI identification while DTMF and 5-Tone signalling are both off";
}

bool CwIdWithoutText(const Subject& s) { return s.Emem.CwIdEnable != 0 && Trim(s.Emem.CwIdText).empty(); }

std::string CwIdWithoutTextText(const Subject&) { return "CW ID: enabled with an empty identification text"; }

bool PointsRise(const TCEmem& emem, Side side)
{
    for (int k = 1; k < AlignmentPointCount; ++k)
        if (!(HzHeld(PointOf(emem, side, k)) > HzHeld(PointOf(emem, side, k - 1)))) return false;
    return true;
}

std::string PointsText(const TCEmem& emem, Side side)
{
    std::string text = std::string(SideName(side)) + " alignment points do not rise:";
    for (int k = 0; k < AlignmentPointCount; ++k)
        text += std::string(k == 0 ? " " : ", ") + std::string(PointNames[static_cast<std::size_t>(k)]) + " " +
                ServiceFieldText(emem, PointsKey(side), k);
    return text + " MHz";
}

const CheckRow kChecks[] = {
    {"cw-id-text", Scope::Programming, CwIdWithoutText, CwIdWithoutTextText},
    {"rx-point-order", Scope::Programming, [](const Subject& s) { return !PointsRise(s.Emem, Side::Rx); },
     [](const Subject& s) { return PointsText(s.Emem, Side::Rx); }},
    {"tx-point-order", Scope::Programming, [](const Subject& s) { return !PointsRise(s.Emem, Side::Tx); },
     [](const Subject& s) { return PointsText(s.Emem, Side::Tx); }},
    {"band", Scope::Frequency, OutsideBand, OutsideBandText},
    {"raster", Scope::Frequency, OffRaster, OffRasterText},
    {"alignment-range", Scope::Frequency, OutsideAlignment, OutsideAlignmentText},
    {"tx-on-rx", Scope::Channel, TxOnRx, TxOnRxText},
    {"duplexer-split", Scope::Channel, SplitTooClose, SplitTooCloseText},
    {"ani-eni-signalling", Scope::Channel, AniEniWithoutSignalling, AniEniWithoutSignallingText},
};

void Look(const CheckRow& row, const Subject& subject, std::vector<ProgrammingProblem>& problems)
{
    if (!row.Fails(subject)) return;
    const int number = subject.Number;
    const std::string prefix = number != 0 ? "Channel " + std::to_string(number) + ": " : "";
    problems.push_back({row.Name, number, prefix + row.Message(subject)});
}

}  // namespace

int32_t DuplexerMinSplitKhz(int band) { return kDuplexerMinSplitKhz[band == BandUhf ? 1 : 0]; }

std::vector<ProgrammingProblem> CheckProgramming(const TCEmem& emem)
{
    std::vector<ProgrammingProblem> problems;
    for (const CheckRow& row : kChecks)
        if (row.Looks == Scope::Programming) Look(row, {emem}, problems);
    for (int i = 0; i < TChannels::Count(); ++i) {
        const TChannel& ch = emem.Channels.Items(i);
        if (ch.InUse == 0) continue;
        for (const CheckRow& row : kChecks) {
            if (row.Looks == Scope::Channel) Look(row, {emem, &ch, i + 1}, problems);
            if (row.Looks != Scope::Frequency) continue;
            Look(row, {emem, &ch, i + 1, Side::Rx, HzHeld(ch.RxFreq)}, problems);
            if (Transmits(ch)) Look(row, {emem, &ch, i + 1, Side::Tx, HzHeld(ch.TxFreq)}, problems);
        }
    }
    return problems;
}

std::string ProblemLines(const std::vector<ProgrammingProblem>& problems, std::string_view eol)
{
    std::string text;
    for (const ProgrammingProblem& p : problems) text += p.Text + std::string(eol);
    return text;
}

bool DownloadDespiteProblems(const std::vector<ProgrammingProblem>& problems, Prompter& prompter)
{
    if (problems.empty()) return true;
    const std::string text = "The programming has these problems:\r\n" + ProblemLines(problems, "\r\n") +
                             "\r\nDownload anyway?";
    return ShowMessageBox(prompter, text, MsgKind::Warning, MsgButtons::YesNoDefaultNo) == MsgResult::Yes;
}

void ShowProgrammingCheck(const TCEmem& emem, Prompter& prompter)
{
    const std::vector<ProgrammingProblem> problems = CheckProgramming(emem);
    if (problems.empty()) {
        ShowMessageBox(prompter, "The programming has no problems.", MsgKind::Information);
        return;
    }
    ShowMessageBox(prompter, "The programming has these problems:\r\n" + ProblemLines(problems, "\r\n"),
                   MsgKind::Warning);
}

}  // namespace qm54
