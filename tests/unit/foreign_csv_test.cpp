// The open-source radio tool's channel file: rows that describe radios, imported mirrored into
// the repeater's channels, and the channels exported as such rows for the radios.
#include "model/channels/foreign_csv.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "model/channels/channel_csv.h"
#include "model/channels/csv.h"
#include "model/image/convert.h"
#include "model/image/tables.h"
#include "random_programming.h"

namespace qm54 {
namespace {

using test::Low;
using test::NewEmem;
using test::RandomProgramming;

const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

ChannelImport Import(const std::string& text, const TCEmem& emem, bool simplexAsRepeater = false)
{
    return ImportChannelsCsv(text, emem.Channels, emem, {.SimplexAsRepeater = simplexAsRepeater});
}

// The rows of an export for the radios, each as its fields by header.
std::vector<std::map<std::string, std::string>> ExportedRows(const TChannels& channels, const std::string& file = "site")
{
    const CsvReadResult read = ReadCsv(ExportForeignCsv(channels, NewEmem(), file));
    EXPECT_EQ(read.Status, CsvStatus::Ok);
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t r = 1; r < read.Records.size(); ++r) {
        std::map<std::string, std::string> row;
        for (std::size_t f = 0; f < read.Records[0].Fields.size(); ++f)
            row[read.Records[0].Fields[f]] = read.Records[r].Fields.at(f);
        rows.push_back(row);
    }
    return rows;
}

// A tone of a side as the test names it: "" none, "100.0" a CTCSS tone, "D754" a DCS code.
void SetTone(const std::string& name, int32_t& dcs, int32_t& tone)
{
    dcs = !name.empty() && name[0] == 'D';
    tone = 0;
    for (int i = 0; i < (dcs ? DcsCount : CtcssCount); ++i)
        if ((dcs ? "D" + DcsName(i) : CtcssName(i)) == name) tone = i;
}

std::string ToneName(int32_t dcs, int32_t tone)
{
    if (dcs != 0) return "D" + DcsName(tone);
    return tone == 0 ? "" : CtcssName(tone);
}

// Only channel 1 in use, receiving on rx and transmitting on tx.
TCEmem OneChannel(double rx, double tx, int band = 0)
{
    TCEmem emem = NewEmem(band);
    for (int i = 0; i < ChannelCount; ++i) emem.Channels.Items(i).InUse = i == 0;
    TChannel& ch = emem.Channels.Items(0);
    ch.RxFreq.SetValue(CellKhzFrequency(FrequencyText(rx)));  // whole kHz, as the grid stores them
    ch.TxFreq.SetValue(CellKhzFrequency(FrequencyText(tx)));
    return emem;
}

// Each tone case of the repeater both ways: the export's tone columns, and the import of the
// exported row giving the repeater's decode and encode back.
TEST(ForeignCsv, ToneModesMirrorTheRepeatersDecodeAndEncode)
{
    struct Case {
        std::string Decode, Encode;  // of the repeater
        std::string Tone, Cross, RTone, CTone, Dtcs, RxDtcs;
    };
    const std::vector<Case> cases{
        {"", "", "", "Tone->Tone", "88.5", "88.5", "023", "023"},
        {"100.0", "", "Tone", "Tone->Tone", "100.0", "88.5", "023", "023"},
        {"100.0", "100.0", "TSQL", "Tone->Tone", "88.5", "100.0", "023", "023"},
        {"100.0", "123.0", "Cross", "Tone->Tone", "100.0", "123.0", "023", "023"},
        {"", "123.0", "Cross", "->Tone", "88.5", "123.0", "023", "023"},
        {"D754", "D754", "DTCS", "Tone->Tone", "88.5", "88.5", "754", "023"},
        {"D051", "D754", "Cross", "DTCS->DTCS", "88.5", "88.5", "051", "754"},
        {"D051", "", "Cross", "DTCS->", "88.5", "88.5", "051", "023"},
        {"", "D754", "Cross", "->DTCS", "88.5", "88.5", "023", "754"},
        {"100.0", "D754", "Cross", "Tone->DTCS", "100.0", "88.5", "023", "754"},
        {"D051", "123.0", "Cross", "DTCS->Tone", "88.5", "123.0", "051", "023"},
    };
    for (const Case& c : cases) {
        TCEmem emem = OneChannel(163.15, 162.55);
        TChannel& ch = emem.Channels.Items(0);
        SetTone(c.Decode, ch.DecodeDcs[0], ch.DecodeTone[0]);
        SetTone(c.Encode, ch.EncodeDcs[0], ch.EncodeTone[0]);
        ch.SlotUsed[0] = !c.Decode.empty() || !c.Encode.empty();
        const auto rows = ExportedRows(emem.Channels);
        ASSERT_EQ(rows.size(), 1u);
        const std::string what = c.Decode + "/" + c.Encode;
        EXPECT_EQ(rows[0].at("Tone"), c.Tone) << what;
        EXPECT_EQ(rows[0].at("CrossMode"), c.Cross) << what;
        EXPECT_EQ(rows[0].at("rToneFreq"), c.RTone) << what;
        EXPECT_EQ(rows[0].at("cToneFreq"), c.CTone) << what;
        EXPECT_EQ(rows[0].at("DtcsCode"), c.Dtcs) << what;
        EXPECT_EQ(rows[0].at("RxDtcsCode"), c.RxDtcs) << what;
        EXPECT_EQ(rows[0].at("DtcsPolarity"), "NN") << what;

        const ChannelImport back = Import(ExportForeignCsv(emem.Channels, emem, "site"), NewEmem());
        ASSERT_EQ(back.Outcome, ImportOutcome::Imported);
        for (const CsvNote& note : back.Report)  // only the columns that have no place here
            EXPECT_TRUE(note.Column == "Name" || note.Column == "TStep") << what << ": " << NoteText(note);
        const TChannel& got = back.Channels.Items(0);
        EXPECT_EQ(ToneName(got.GetDecodeDcs(0), got.GetDecodeTone(0)), c.Decode) << what;
        EXPECT_EQ(ToneName(got.GetEncodeDcs(0), got.GetEncodeTone(0)), c.Encode) << what;
    }
}

// The cross modes the export never writes, read as the tool means them: "Tone->" sends only.
TEST(ForeignCsv, ImportTakesTheToolsOtherSpellingsOfAToneMode)
{
    struct Case {
        std::string Tone, Cross, Decode, Encode;
    };
    const std::vector<Case> cases{
        {"Cross", "Tone->", "100.0", ""},
        {"Cross", "DTCS->", "D051", ""},
        {"Tone", "DTCS->DTCS", "100.0", ""},  // CrossMode counts only for Cross
    };
    for (const Case& c : cases) {
        const ChannelImport result = Import(
            kHeader + "1,X,162.550000,+,0.600000," + c.Tone + ",100.0,123.0,051,NN,754," + c.Cross + ",FM,5.00,,,,,,,\r\n",
            NewEmem());
        const TChannel& got = result.Channels.Items(0);
        EXPECT_EQ(ToneName(got.GetDecodeDcs(0), got.GetDecodeTone(0)), c.Decode) << c.Tone << " " << c.Cross;
        EXPECT_EQ(ToneName(got.GetEncodeDcs(0), got.GetEncodeTone(0)), c.Encode) << c.Tone << " " << c.Cross;
    }
}

// The frequencies and the width of the repeater both ways: a usual offset as + or -, an unusual
// one as a split, a transmit inhibited as a radio that only listens on the repeater's input.
TEST(ForeignCsv, FrequenciesMirrorAndSplitOnlyWhenTheOffsetIsUnusual)
{
    struct Case {
        double Rx, Tx;
        int Band;
        bool Inhibited, Narrow;
        std::string Frequency, Duplex, Offset, Mode, Step;
    };
    const std::vector<Case> cases{
        {163.15, 162.55, 0, false, false, "162.550000", "+", "0.600000", "FM", "5.00"},
        {161.95, 162.55, 0, false, true, "162.550000", "-", "0.600000", "NFM", "5.00"},
        {465.0, 460.0, 1, false, false, "460.000000", "+", "5.000000", "FM", "5.00"},
        {165.0, 155.0, 0, false, false, "155.000000", "+", "10.000000", "FM", "5.00"},
        {165.005, 155.0, 0, false, false, "155.000000", "split", "165.005000", "FM", "5.00"},
        {162.55625, 162.55, 0, false, false, "162.550000", "split", "162.556250", "FM", "5.00"},
        {155.2, 150.00625, 0, false, true, "150.006250", "split", "155.200000", "NFM", "6.25"},
        {162.55, 162.55, 0, false, false, "162.550000", "", "0.000000", "FM", "5.00"},
        {163.15, 162.55, 0, true, false, "163.150000", "off", "0.000000", "FM", "5.00"},
    };
    for (const Case& c : cases) {
        TCEmem emem = OneChannel(c.Rx, c.Tx, c.Band);
        TChannel& ch = emem.Channels.Items(0);
        ch.TxInhibit = c.Inhibited;
        ch.Wide = !c.Narrow;
        const auto rows = ExportedRows(emem.Channels);
        ASSERT_EQ(rows.size(), 1u);
        const std::string what = FrequencyText(c.Rx) + "/" + FrequencyText(c.Tx);
        EXPECT_EQ(rows[0].at("Location"), "1") << what;
        EXPECT_EQ(rows[0].at("Frequency"), c.Frequency) << what;
        EXPECT_EQ(rows[0].at("Duplex"), c.Duplex) << what;
        EXPECT_EQ(rows[0].at("Offset"), c.Offset) << what;
        EXPECT_EQ(rows[0].at("Mode"), c.Mode) << what;
        EXPECT_EQ(rows[0].at("TStep"), c.Step) << what;

        const ChannelImport back = Import(ExportForeignCsv(emem.Channels, emem, "site"), NewEmem(c.Band), true);
        ASSERT_EQ(back.RowsImported, 1) << what;
        const TChannel& got = back.Channels.Items(0);
        EXPECT_EQ(got.RxFreq, ch.RxFreq) << what;
        EXPECT_EQ(got.TxInhibit != 0, c.Inhibited) << what;
        if (!c.Inhibited) {
            EXPECT_EQ(got.TxFreq, ch.TxFreq) << what;
        }
        EXPECT_EQ(got.Wide, ch.Wide) << what;
    }
}

// Export for the radios then import gives every channel in use back at its number: frequencies,
// tones, width and the inhibit (an inhibited channel's hidden transmit side is not exported).
TEST(ForeignCsv, ExportForTheRadiosThenImportRoundTripsRandomProgrammings)
{
    std::mt19937 random(2317);
    for (int n = 0; n < 40; ++n) {
        const TCEmem original = RandomProgramming(random);
        TCEmem fresh = NewEmem(original.Band);
        fresh.ChannelStep = original.ChannelStep;
        const ChannelImport back = Import(ExportForeignCsv(original.Channels, original, "site"), fresh, true);
        ASSERT_EQ(back.Outcome, ImportOutcome::Imported);
        int inUse = 0;
        for (int i = 0; i < ChannelCount; ++i) {
            const TChannel& a = original.Channels.Items(i);
            const TChannel& b = back.Channels.Items(i);
            if (a.InUse == 0) {
                EXPECT_EQ(b, fresh.Channels.Items(i)) << "programming " << n << " channel " << i + 1;
                continue;
            }
            ++inUse;
            const std::string where = "programming " + std::to_string(n) + " channel " + std::to_string(i + 1);
            EXPECT_EQ(b.InUse, 1) << where;
            EXPECT_EQ(b.RxFreq, a.RxFreq) << where;
            EXPECT_EQ(b.Wide, a.Wide) << where;
            EXPECT_EQ(b.TxInhibit != 0, a.TxInhibit != 0) << where;
            EXPECT_EQ(ToneName(b.GetDecodeDcs(0), b.GetDecodeTone(0)), ToneName(a.GetDecodeDcs(0), a.GetDecodeTone(0)))
                << where;
            if (a.TxInhibit == 0) {
                EXPECT_EQ(b.TxFreq, a.TxFreq) << where;
                EXPECT_EQ(ToneName(b.GetEncodeDcs(0), b.GetEncodeTone(0)),
                          ToneName(a.GetEncodeDcs(0), a.GetEncodeTone(0)))
                    << where;
            }
        }
        EXPECT_EQ(back.RowsImported, inUse) << "programming " << n;
    }
}

TEST(ForeignCsv, ChannelNamesAreTheFilesNameAndTheChannelWithinEightCharacters)
{
    struct Case {
        std::string File;
        int Number;
        std::string Name;
    };
    const std::vector<Case> cases{
        {"/home/dealer/site.Q54", 3, "SITE-3"},    {"C:\\Jobs\\Mountain Top.q54", 16, "MOUNT-16"},
        {"hill-2.b.q54", 1, "HILL2B-1"},          {"", 7, "CH-7"},
        {"\xC3\x84\xC3\x96.q54", 12, "CH-12"},     {"ridge", 9, "RIDGE-9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForeignChannelName(c.File, c.Number), c.Name) << c.File;
        EXPECT_LE(ForeignChannelName(c.File, c.Number).size(), ForeignNameLength);
    }
}

// The tool's radio files start at Location 0 or 1 and may have gaps: rows go to the channels
// they name only when every row names a different channel from 1 to 16.
TEST(ForeignCsv, RowsGoToTheirLocationOnlyWhenEveryRowNamesADifferentChannel)
{
    const TCEmem emem = NewEmem();
    auto row = [](const std::string& location, const std::string& mhz) {
        return location + ",," + mhz + ",+,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n";
    };
    struct Case {
        std::string Rows;
        std::vector<int> Channels;  // that receive 162.xx in the order of the rows
    };
    const std::vector<Case> cases{
        {row("3", "162.100000") + row("16", "162.200000"), {3, 16}},
        {row("0", "162.100000") + row("1", "162.200000"), {1, 2}},
        {row("2", "162.100000") + row("2", "162.200000"), {1, 2}},
        {row("5", "162.100000") + row("x", "162.200000"), {1, 2}},
        {row("5", "162.100000") + row("17", "162.200000"), {1, 2}},
    };
    for (const Case& c : cases) {
        const ChannelImport result = Import(kHeader + c.Rows, emem);
        ASSERT_EQ(result.RowsImported, 2) << c.Rows;
        for (std::size_t k = 0; k < c.Channels.size(); ++k)
            EXPECT_DOUBLE_EQ(result.Channels.Items(c.Channels[k] - 1).TxFreq.Value(), 162.1 + 0.1 * static_cast<double>(k))
                << c.Rows;
    }
}

// A file as the tool writes it for a few radios: each row mirrored, with a report of what has no
// place here; a row that does not fit and a simplex row leave their channels as they were.
TEST(ForeignCsv, ForeignFileMapsWhatFitsAndReportsTheRest)
{
    TCEmem emem = NewEmem();
    const double base = Low(emem) + 2.0;
    auto mhz = [](double f) { return FrequencyText(f) + "0"; };
    const std::string rows =
        "1,RPT A," + mhz(base) + ",+,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n" +
        "2,RPT B," + mhz(base + 0.1) + ",-,0.600000,TSQL,88.5,107.2,023,NN,023,Tone->Tone,NFM,5.00,,,,,,,\r\n" +
        "3,DCS," + mhz(base + 0.2) + ",split," + mhz(base + 1.0) + ",DTCS,88.5,88.5,754,RN,023,Tone->Tone,FM,5.00,,,,,,,\r\n" +
        "4,X," + mhz(base + 0.3) + ",off,0.000000,Cross,123.0,88.5,023,NN,051,Tone->DTCS,AM,5.00,,,,,,,\r\n" +
        "5,Far,1.000000,+,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n" +
        "6,Odd," + mhz(base) + ",+,5.000000,Tone,165.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n" +
        "7,Simplex," + mhz(base + 0.4) + ",,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n";
    const TChannels before = emem.Channels;
    const ChannelImport result = Import(kHeader + rows, emem);
    ASSERT_EQ(result.Outcome, ImportOutcome::Imported);
    EXPECT_EQ(result.Kind, ChannelCsvKind::Foreign);
    EXPECT_EQ(result.RowsImported, 5);
    EXPECT_EQ(result.SimplexRowsLeftOut, 1);

    const TChannel& a = result.Channels.Items(0);  // the radio sends 100.0 on base + 0.6
    EXPECT_DOUBLE_EQ(a.TxFreq.Value(), base);
    EXPECT_DOUBLE_EQ(a.RxFreq.Value(), base + 0.6);
    EXPECT_EQ(CtcssName(a.GetDecodeTone(0)), "100.0");
    EXPECT_EQ(a.GetEncodeTone(0), 0);
    EXPECT_EQ(a.Wide, 1);
    EXPECT_EQ(a.TxAboveRx, 0);

    const TChannel& b = result.Channels.Items(1);
    EXPECT_DOUBLE_EQ(b.RxFreq.Value(), base + 0.1 - 0.6);
    EXPECT_EQ(CtcssName(b.GetDecodeTone(0)), "107.2");
    EXPECT_EQ(CtcssName(b.GetEncodeTone(0)), "107.2");
    EXPECT_EQ(b.Wide, 0);
    EXPECT_EQ(b.TxAboveRx, 1);

    const TChannel& c = result.Channels.Items(2);
    EXPECT_DOUBLE_EQ(c.TxFreq.Value(), base + 0.2);
    EXPECT_DOUBLE_EQ(c.RxFreq.Value(), base + 1.0);
    EXPECT_EQ(c.GetDecodeDcs(0), 1);
    EXPECT_EQ(DcsName(c.GetDecodeTone(0)), "754");
    EXPECT_EQ(DcsName(c.GetEncodeTone(0)), "754");

    // A radio that only listens, squelching on DCS 051: the repeater receives there, decoding it.
    const TChannel& d = result.Channels.Items(3);
    EXPECT_NE(d.TxInhibit, 0);
    EXPECT_DOUBLE_EQ(d.RxFreq.Value(), base + 0.3);
    EXPECT_EQ(d.GetDecodeDcs(0), 1);
    EXPECT_EQ(DcsName(d.GetDecodeTone(0)), "051");
    EXPECT_EQ(d.Wide, before.Items(3).Wide);

    EXPECT_EQ(result.Channels.Items(4), before.Items(4));  // its frequency does not fit
    EXPECT_EQ(result.Channels.Items(5).GetDecodeTone(0), 0);
    for (int i = 6; i < ChannelCount; ++i) EXPECT_EQ(result.Channels.Items(i), before.Items(i));

    std::vector<std::string> report;
    for (const CsvNote& note : result.Report) report.push_back(note.Column + "=" + note.Text);
    const std::vector<std::string> expected{"Name=RPT A", "TStep=5.00",         "Power=High",
                                            "DtcsPolarity=RN", "Mode=AM",       "Frequency=1.000000",
                                            "rToneFreq=165.5", "Duplex="};
    EXPECT_EQ(report, expected);
    EXPECT_EQ(result.Report[0].Line, 2);
    EXPECT_NE(result.Report.back().Message.find("a simplex row; a repeater channel needs a receive and a transmit "
                                                "frequency, channel 7 left as it was"),
              std::string::npos);

    const ChannelImport asked = Import(kHeader + rows, emem, true);
    EXPECT_EQ(asked.RowsImported, 6);
    EXPECT_EQ(asked.SimplexRowsLeftOut, 0);
    EXPECT_DOUBLE_EQ(asked.Channels.Items(6).RxFreq.Value(), base + 0.4);
    EXPECT_DOUBLE_EQ(asked.Channels.Items(6).TxFreq.Value(), base + 0.4);
    EXPECT_NE(asked.Report.back().Message.find("imported as asked, channel 7 receiving and transmitting on "),
              std::string::npos);

    std::string many = kHeader;
    for (int i = 1; i <= 18; ++i)
        many += std::to_string(i) + ",," + mhz(base) + ",+,0.6,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\n";
    const ChannelImport big = Import(many, emem);
    EXPECT_EQ(big.RowsImported, ChannelCount);
    ASSERT_FALSE(big.Report.empty());
    EXPECT_EQ(big.Report.back().Line, 18);
}

// A row whose frequencies do not fit, or that names a column the file does not have, is reported
// with the column the file has; a row is never given its transmit frequency to receive on.
TEST(ForeignCsv, RowsThatDoNotFitAreReportedAndLeftOut)
{
    const TCEmem emem = NewEmem();
    struct Case {
        std::string Header;
        std::string Row;
        bool Imported;
        std::string Column;  // of the note
        std::string Text;
        std::string Message;
    };
    const std::string header = "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,CrossMode";
    const std::vector<Case> cases{
        {header, "0,abc,+,0.600000,,88.5,88.5,023,NN,Tone->Tone", false, "Frequency", "abc",
         "not a frequency in MHz; channel 1 left as it was"},
        {header, "0,152.452500,+,0.600000,,88.5,88.5,023,NN,Tone->Tone", false, "Frequency", "152.452500",
         "not on the 5/6.25kHz channel raster; the nearest are 152.45000 and 152.45500 MHz; channel 1 left as it was"},
        {header, "0,172.000000,+,5.000000,,88.5,88.5,023,NN,Tone->Tone", false, "Offset", "5.000000",
         "the receive frequency 177.00000 is outside the band, 150.00000 to 174.00000 MHz; channel 1 left as it was"},
        {header, "0,175.000000,-,5.000000,,88.5,88.5,023,NN,Tone->Tone", false, "Frequency", "175.000000",
         "outside the band, 150.00000 to 174.00000 MHz; channel 1 left as it was"},
        {header, "0,162.000000,-,0.6x,,88.5,88.5,023,NN,Tone->Tone", false, "Offset", "0.6x",
         "not a frequency in MHz; channel 1 left as it was"},
        {header, "0,162.000000,split,162.452500,,88.5,88.5,023,NN,Tone->Tone", false, "Offset", "162.452500",
         "the receive frequency 162.45250 is not on the 5/6.25kHz channel raster"},
        {header, "0,162.000000,x,0.600000,,88.5,88.5,023,NN,Tone->Tone", false, "Duplex", "x",
         "a duplex this repeater does not have; channel 1 left as it was"},
        {header, "0,162.000000,,0.000000,,88.5,88.5,023,NN,Tone->Tone", false, "Duplex", "",
         "a simplex row; a repeater channel needs a receive and a transmit frequency, channel 1 left as it was"},
        {"Location,Frequency,Duplex", "0,162.000000,+", false, "Duplex", "+",
         "the file has no Offset column; channel 1 left as it was"},
        {"Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq", "0,162.000000,+,0.6,Cross,88.5,88.5", true,
         "Tone", "Cross", "the file has no CrossMode column; no tone imported"},
        {header, "0,162.000000,+,0.6,Cross,88.5,88.5,023,NN,Tone=>Tone", true, "CrossMode", "Tone=>Tone",
         "a cross mode this repeater does not have; no tone imported"},
        {header, "0,162.000000,+,0.6,DCS,88.5,88.5,023,NN,Tone->Tone", true, "Tone", "DCS",
         "a tone mode this repeater does not have; no tone imported"},
        {"location,frequency,duplex,offset,tone,dtcscode,dtcspolarity", "0,162.000000,+,0.6,DTCS,023,RN", true,
         "dtcspolarity", "RN", "the code is imported with normal polarity on both sides (NN)"},
    };
    for (const Case& c : cases) {
        const ChannelImport result = Import(c.Header + "\r\n" + c.Row + "\r\n", emem);
        ASSERT_EQ(result.Outcome, ImportOutcome::Imported) << c.Row;
        EXPECT_EQ(result.RowsImported, c.Imported ? 1 : 0) << c.Row;
        if (!c.Imported) {
            EXPECT_EQ(result.Channels, emem.Channels) << c.Row;
        }
        ASSERT_EQ(result.Report.size(), 1u) << c.Row;
        const CsvNote& note = result.Report[0];
        EXPECT_EQ(note.Line, 2);
        EXPECT_EQ(note.Column, c.Column) << c.Row;
        EXPECT_EQ(note.Text, c.Text) << c.Row;
        EXPECT_NE(note.Message.find(c.Message), std::string::npos) << c.Row << " -> " << note.Message;
    }
}

}  // namespace
}  // namespace qm54
