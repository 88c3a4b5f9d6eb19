// The channels as the open-source radio tool's file, for the radios that work through the
// repeater: each row is the mirror of a channel, as the import reads it back.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "model/channels/channel_cells.h"
#include "model/channels/foreign_csv.h"
#include "model/channels/foreign_csv_format.h"
#include "model/image/convert.h"
#include "model/image/tables.h"

namespace qm54 {

namespace {

// A receive and transmit pair further apart than this, or not a whole number of this step apart,
// is written as a split: radios hold an offset in such steps and within a few MHz.
constexpr int64_t kLargestOffsetHz = 10'000'000;
constexpr int64_t kOffsetStepHz = 5'000;

std::string MhzText(int64_t hz)
{
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64 ".%06" PRId64, hz / 1'000'000, hz % 1'000'000);
    return text;
}

// The finest step of the tool that a frequency lies on (its channel raster).
std::string StepText(int64_t hz)
{
    if (hz % 5000 == 0) return "5.00";
    if (hz % 6250 == 0) return "6.25";
    if (hz % 2500 == 0) return "2.50";
    return "5.00";
}

struct Tone {
    ToneKind Kind = ToneKind::None;
    std::string Text;
};

Tone ToneOf(int32_t dcs, int32_t tone)
{
    if (dcs != 0) return {ToneKind::Dcs, DcsName(tone)};
    if (tone > 0) return {ToneKind::Ctcss, CtcssName(tone)};
    return {};
}

// The first tone mode that carries sends and hears: one whose two sides share a column only when
// the two tones are the same.
const ToneMode& ModeFor(const Tone& sends, const Tone& hears)
{
    for (const ToneMode& mode : ToneModes) {
        if (mode.Sends.Kind != sends.Kind || mode.Hears.Kind != hears.Kind) continue;
        if (mode.Sends.Column == mode.Hears.Column && sends.Text != hears.Text) continue;
        return mode;
    }
    return ToneModes[0];  // every pair of kinds has a mode; not reached
}

// A channel frequency as the grid shows it: the image holds whole kHz, the grid the raster point.
int64_t ShownHz(int step, const TDecimal& frequency)
{
    return CellHz(CellMhz(SnappedFrequencyText(step, frequency.Value())).value_or(0));
}

std::vector<std::string> RowOf(const TChannel& ch, int number, int step, std::string_view fileName)
{
    std::vector<std::string> row(ForeignColumnCount);
    auto at = [&row](Foreign column) -> std::string& { return row[static_cast<std::size_t>(column)]; };
    at(Foreign::Location) = std::to_string(number);
    at(Foreign::Name) = ForeignChannelName(fileName, number);
    at(Foreign::Offset) = MhzText(0);
    at(Foreign::RTone) = at(Foreign::CTone) = "88.5";
    at(Foreign::Dtcs) = at(Foreign::RxDtcs) = "023";
    at(Foreign::Polarity) = "NN";
    at(Foreign::Cross) = "Tone->Tone";
    at(Foreign::Mode) = ch.Wide != 0 ? "FM" : "NFM";

    const int64_t rxHz = ShownHz(step, ch.RxFreq);
    const int64_t txHz = ShownHz(step, ch.TxFreq);
    const Tone decode = ToneOf(ch.GetDecodeDcs(0), ch.GetDecodeTone(0));
    Tone sends = decode;
    Tone hears = ToneOf(ch.GetEncodeDcs(0), ch.GetEncodeTone(0));
    const int64_t frequencyHz = ch.TxInhibit != 0 ? rxHz : txHz;
    at(Foreign::Frequency) = MhzText(frequencyHz);
    at(Foreign::TStep) = StepText(frequencyHz);
    if (ch.TxInhibit != 0) {
        // A radio that only listens, on the repeater's input: it squelches on the tone the other
        // radios send, written as a mode with one tone for both sides.
        at(Foreign::Duplex) = "off";
        hears = decode;
    } else if (const int64_t offset = std::llabs(rxHz - txHz);
               offset != 0 && offset <= kLargestOffsetHz && offset % kOffsetStepHz == 0) {
        at(Foreign::Duplex) = rxHz > txHz ? "+" : "-";
        at(Foreign::Offset) = MhzText(offset);
    } else if (offset != 0) {
        at(Foreign::Duplex) = "split";
        at(Foreign::Offset) = MhzText(rxHz);
    }
    const ToneMode& mode = ModeFor(sends, hears);
    at(Foreign::Tone) = std::string(mode.Tone);
    if (!mode.Cross.empty()) at(Foreign::Cross) = std::string(mode.Cross);
    if (mode.Sends.Kind != ToneKind::None) at(mode.Sends.Column) = sends.Text;
    if (mode.Hears.Kind != ToneKind::None) at(mode.Hears.Column) = hears.Text;
    return row;
}

}  // namespace

std::string ForeignChannelName(std::string_view fileName, int number)
{
    std::string_view base = fileName;
    if (const std::size_t slash = base.find_last_of("/\\"); slash != std::string_view::npos) base.remove_prefix(slash + 1);
    if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    std::string name;
    for (const char c : base) {
        if (c >= 'a' && c <= 'z') name += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
    }
    if (name.empty()) name = "CH";
    const std::string suffix = "-" + std::to_string(number);
    if (name.size() + suffix.size() > ForeignNameLength) name.resize(ForeignNameLength - suffix.size());
    return name + suffix;
}

std::string ExportForeignCsv(const TChannels& channels, const TCEmem& emem, std::string_view fileName)
{
    std::string text = CsvLine({ForeignHeaders.begin(), ForeignHeaders.end()});
    for (int i = 0; i < ChannelCount; ++i)
        if (channels.Items(i).InUse != 0) text += CsvLine(RowOf(channels.Items(i), i + 1, emem.ChannelStep, fileName));
    return text;
}

}  // namespace qm54
