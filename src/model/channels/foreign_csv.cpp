#include "model/channels/foreign_csv.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/channels/channel_cells.h"
#include "model/channels/foreign_csv_format.h"
#include "model/image/convert.h"
#include "model/image/tables.h"

namespace qm54 {

namespace {

std::optional<std::size_t> HeaderIndex(const std::vector<std::string>& header, std::string_view name)
{
    const std::string wanted = ToUpperAscii(name);
    for (std::size_t i = 0; i < header.size(); ++i)
        if (ToUpperAscii(Trim(header[i])) == wanted) return i;
    return std::nullopt;
}

// The field of each column in a row, when the header has it.
using ForeignFields = std::array<std::optional<std::size_t>, ForeignColumnCount>;

// One tone of slot 0 on one side, as the grid's CTCSS and DCS cells.
struct ToneCells {
    std::string Ctcss{OffText};
    std::string Dcs{OffText};
};

constexpr std::string_view kNoTone = "no tone imported";

class ForeignRow {
public:
    ForeignRow(const CsvRecord& record, const std::vector<std::string>& header, const ForeignFields& fields,
               std::vector<CsvNote>& report)
        : record_(record), header_(header), fields_(fields), report_(report)
    {
    }

    bool Has(Foreign column) const { return fields_[static_cast<std::size_t>(column)].has_value(); }

    std::string Get(Foreign column) const
    {
        const auto field = fields_[static_cast<std::size_t>(column)];
        if (!field || *field >= record_.Fields.size()) return {};
        return std::string(Trim(record_.Fields[*field]));
    }

    // A note on a column the file has, headed as the file heads it.
    void Note(Foreign column, const std::string& message) const
    {
        const auto field = fields_[static_cast<std::size_t>(column)];
        const std::string name = field ? std::string(Trim(header_[*field])) : std::string(ForeignHeader(column));
        report_.push_back({record_.Line, name, Get(column), message});
    }

    // Whether the file has the column that the value in neededBy calls for; when it has not, that
    // is noted on neededBy with what follows from it.
    bool Needs(Foreign column, Foreign neededBy, std::string_view consequence) const
    {
        if (Has(column)) return true;
        Note(neededBy, "the file has no " + std::string(ForeignHeader(column)) + " column; " + std::string(consequence));
        return false;
    }

    // Where the radio transmits, from Duplex "+", "-" or "split" and Offset, as the repeater's
    // receive frequency; the radio's receive frequency is radioRxHz. Noted when it cannot be read.
    std::optional<double> RadioTransmit(int64_t radioRxHz, const std::string& leftAsItWas) const
    {
        const std::string duplex = Get(Foreign::Duplex);
        if (duplex != "+" && duplex != "-" && duplex != "split") {
            Note(Foreign::Duplex, "a duplex this repeater does not have; " + leftAsItWas);
            return std::nullopt;
        }
        if (!Needs(Foreign::Offset, Foreign::Duplex, leftAsItWas)) return std::nullopt;
        const std::optional<double> offset = DecimalCellValue(Get(Foreign::Offset));
        if (!offset) {
            Note(Foreign::Offset, "not a frequency in MHz; " + leftAsItWas);
            return std::nullopt;
        }
        const int64_t offsetHz = CellHz(*offset);
        const int64_t hz = duplex == "+" ? radioRxHz + offsetHz : duplex == "-" ? radioRxHz - offsetHz : offsetHz;
        return static_cast<double>(hz) / 1e6;
    }

    // The tone mode of the row; noted, and nothing, when it is not one of the tool's.
    std::optional<ToneMode> Mode() const
    {
        const std::string tone = Get(Foreign::Tone);
        if (tone == "Cross" && !Needs(Foreign::Cross, Foreign::Tone, kNoTone)) return std::nullopt;
        const std::optional<ToneMode> mode = FindToneMode(tone, Get(Foreign::Cross));
        if (!mode && tone == "Cross")
            Note(Foreign::Cross, "a cross mode this repeater does not have; " + std::string(kNoTone));
        else if (!mode)
            Note(Foreign::Tone, "a tone mode this repeater does not have; " + std::string(kNoTone));
        return mode;
    }

    // One side of a tone mode as the grid's cells; neededBy is the column that asks for it.
    ToneCells Side(const ToneSide& side, Foreign neededBy) const
    {
        ToneCells cells;
        if (side.Kind == ToneKind::None || !Needs(side.Column, neededBy, kNoTone)) return cells;
        if (side.Kind == ToneKind::Ctcss) {
            if (const auto tone = Ctcss(side.Column)) cells.Ctcss = *tone;
        } else if (const auto code = Dcs(side.Column)) {
            cells.Dcs = *code;
        }
        return cells;
    }

    void CheckPolarity(const ToneMode& mode) const
    {
        const std::string polarity = Get(Foreign::Polarity);
        const bool dcs = mode.Sends.Kind == ToneKind::Dcs || mode.Hears.Kind == ToneKind::Dcs;
        if (dcs && !polarity.empty() && polarity != "NN")
            Note(Foreign::Polarity, "this repeater has no reversed DCS polarity; the code is imported with normal "
                                    "polarity on both sides (NN), which a radio sending or squelching on it "
                                    "reversed does not match");
    }

private:
    // A CTCSS tone from a frequency column, as the grid names it ("88.5", "100.0").
    std::optional<std::string> Ctcss(Foreign column) const
    {
        const double hz = ToFloatOrZero(Get(column));
        for (int i = 1; i < CtcssCount; ++i)
            if (std::abs(ToFloatOrZero(CtcssName(i)) - hz) < 0.05) return CtcssName(i);
        Note(column, "not a CTCSS tone of this repeater; " + std::string(kNoTone));
        return std::nullopt;
    }

    std::optional<std::string> Dcs(Foreign column) const
    {
        std::string code = Get(column);
        while (code.size() < 3) code.insert(code.begin(), '0');
        for (int i = 0; i < DcsCount; ++i)
            if (DcsName(i) == code) return code;
        Note(column, "not a DCS code of this repeater; no code imported");
        return std::nullopt;
    }

    const CsvRecord& record_;
    const std::vector<std::string>& header_;
    const ForeignFields& fields_;
    std::vector<CsvNote>& report_;
};

// The channel index of each row, by Location when every row names a different channel from 1
// to 16, else in order; a row past the 16th has none.
std::vector<std::optional<int>> ChannelsOfRows(const std::vector<const CsvRecord*>& rows,
                                               std::optional<std::size_t> location)
{
    std::vector<std::optional<int>> indexes;
    std::array<bool, ChannelCount> named{};
    bool byLocation = location.has_value() && rows.size() <= ChannelCount;
    for (const CsvRecord* row : rows) {
        if (!byLocation) break;
        const std::string_view text = *location < row->Fields.size() ? Trim(row->Fields[*location]) : "";
        const int number = IsNonNegativeInt(text) && text.size() <= 2 ? ToIntOr(text, 0) : 0;
        byLocation = number >= 1 && number <= ChannelCount && !named[static_cast<std::size_t>(number - 1)];
        if (byLocation) named[static_cast<std::size_t>(number - 1)] = true;
        indexes.push_back(number - 1);
    }
    if (byLocation) return indexes;
    indexes.clear();
    for (std::size_t r = 0; r < rows.size(); ++r)
        indexes.push_back(r < ChannelCount ? std::optional<int>(static_cast<int>(r)) : std::nullopt);
    return indexes;
}

// The notes on the columns that are not read, once a column, at the first value found in it.
void ReportUnreadColumns(const CsvRecord& record, const std::vector<std::string>& header, const ForeignFields& fields,
                         std::vector<bool>& reportedColumn, std::vector<CsvNote>& report)
{
    for (std::size_t f = 0; f < header.size() && f < record.Fields.size(); ++f) {
        const bool read = std::any_of(ForeignReadColumns.begin(), ForeignReadColumns.end(),
                                      [&](Foreign c) { return fields[static_cast<std::size_t>(c)] == f; });
        if (read || reportedColumn[f] || Trim(record.Fields[f]).empty()) continue;
        reportedColumn[f] = true;
        report.push_back({record.Line, header[f], std::string(Trim(record.Fields[f])),
                          "the column has no place in this repeater; not imported"});
    }
}

// The cells of one row for channel index, or nothing when its frequencies do not fit or it is a
// simplex row that options do not take (counted in simplexLeftOut); noted either way.
std::optional<ChannelCells> RowCells(const ForeignRow& row, int index, const CellLimits& limits,
                                     const ChannelImportOptions& options, int& simplexLeftOut)
{
    const std::string leftAsItWas = "channel " + std::to_string(index + 1) + " left as it was";
    const std::string duplex = row.Get(Foreign::Duplex);
    const bool listensOnly = duplex == "off";
    const std::optional<double> frequency = CellMhz(row.Get(Foreign::Frequency));
    // A radio that only listens hears the repeater's input; else it hears the repeater's output.
    const std::optional<std::string> refusal =
        !frequency  ? "not a frequency in MHz"
        : listensOnly ? FitRefusal(*frequency, limits.RxLow, limits.RxHigh, limits.Format.ChannelStep)
                      : FitRefusal(*frequency, limits.TxLow, limits.TxHigh, limits.Format.ChannelStep);
    if (refusal) {
        row.Note(Foreign::Frequency, *refusal + "; " + leftAsItWas);
        return std::nullopt;
    }
    ChannelCells cells;
    cells.InUse = true;
    std::optional<double> rx = frequency;
    if (listensOnly) {
        cells[GridCol::TxFreq] = std::string(TxInhibitedText);
    } else if (duplex.empty()) {
        if (!options.SimplexAsRepeater) {
            row.Note(Foreign::Duplex, "a simplex row; a repeater channel needs a receive and a transmit frequency, " +
                                          leftAsItWas + " (simplex rows can be imported as repeater channels)");
            ++simplexLeftOut;
            return std::nullopt;
        }
        row.Note(Foreign::Duplex, "a simplex row; imported as asked, channel " + std::to_string(index + 1) +
                                      " receiving and transmitting on " + FrequencyText(*frequency));
        cells[GridCol::TxFreq] = FrequencyText(*frequency);
    } else {
        rx = row.RadioTransmit(CellHz(*frequency), leftAsItWas);
        if (!rx) return std::nullopt;
        if (const auto why = FitRefusal(*rx, limits.RxLow, limits.RxHigh, limits.Format.ChannelStep)) {
            row.Note(Foreign::Offset, "the receive frequency " + FrequencyText(*rx) + " is " + *why + "; " + leftAsItWas);
            return std::nullopt;
        }
        cells[GridCol::TxFreq] = FrequencyText(*frequency);
    }
    cells[GridCol::RxFreq] = FrequencyText(*rx);

    ToneCells decode, encode;
    if (const std::optional<ToneMode> mode = row.Mode()) {
        const Foreign neededBy = mode->Tone == "Cross" ? Foreign::Cross : Foreign::Tone;
        // The repeater decodes what its radios send; a radio that only listens hears the other
        // radios on the repeater's input, whose tone the repeater decodes.
        decode = row.Side(listensOnly ? mode->Hears : mode->Sends, neededBy);
        if (!listensOnly) encode = row.Side(mode->Hears, neededBy);
        row.CheckPolarity(*mode);
    }
    cells[GridCol::RxCtcss] = decode.Ctcss;
    cells[GridCol::RxDcs] = decode.Dcs;
    cells[GridCol::TxCtcss] = encode.Ctcss;
    cells[GridCol::TxDcs] = encode.Dcs;

    const std::string mode = row.Get(Foreign::Mode);
    if (mode == "FM") cells[GridCol::Wide] = OptionName(OptBandwidth, 1);
    else if (mode == "NFM") cells[GridCol::Wide] = OptionName(OptBandwidth, 0);
    else if (!mode.empty()) row.Note(Foreign::Mode, "this repeater has FM and NFM only; bandwidth left as it was");
    return cells;
}

}  // namespace

bool IsForeignHeader(const std::vector<std::string>& header)
{
    return HeaderIndex(header, "Location") && HeaderIndex(header, "Frequency");
}

void ImportForeignRows(const std::vector<CsvRecord>& records, const TCEmem& emem,
                       const ChannelImportOptions& options, ChannelImport& result)
{
    const std::vector<std::string>& header = records[0].Fields;
    ForeignFields fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = HeaderIndex(header, ForeignHeaders[i]);

    std::vector<const CsvRecord*> rows;
    for (std::size_t r = 1; r < records.size(); ++r)
        if (!IsBlankRecord(records[r])) rows.push_back(&records[r]);
    if (rows.empty()) {
        result.Errors.push_back({records[0].Line, "", "", "no channel rows"});
        return;
    }
    const std::vector<std::optional<int>> indexes =
        ChannelsOfRows(rows, fields[static_cast<std::size_t>(Foreign::Location)]);

    const CellLimits limits = LimitsOf(emem);
    TChannels channels = result.Channels;
    std::vector<bool> reportedColumn(header.size(), false);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!indexes[r]) {
            result.Report.push_back({rows[r]->Line, "", "",
                                     "this repeater has 16 channels; this row and the ones after it are not imported"});
            break;
        }
        const ForeignRow row(*rows[r], header, fields, result.Report);
        ReportUnreadColumns(*rows[r], header, fields, reportedColumn, result.Report);
        const int index = *indexes[r];
        const std::optional<ChannelCells> cells = RowCells(row, index, limits, options, result.SimplexRowsLeftOut);
        if (!cells) continue;
        ApplyChannelCells(*cells, channels.Items(index), index, limits);
        ++result.RowsImported;
    }
    result.Channels = channels;
    result.Outcome = ImportOutcome::Imported;
}

}  // namespace qm54
