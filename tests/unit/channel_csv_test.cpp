#include "model/channels/channel_csv.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/channels/channel_row.h"
#include "model/channels/channel_rules.h"
#include "model/image/convert.h"
#include "model/channels/csv.h"
#include "model/image/frequency.h"
#include "model/image/map54.h"
#include "model/image/tables.h"
#include "random_programming.h"

namespace qm54 {
namespace {

using test::High;
using test::Low;
using test::NewEmem;
using test::RandomProgramming;


ChannelImport Import(const std::string& text, const TCEmem& emem)
{
    return ImportChannelsCsv(text, emem.Channels, emem);
}

TEST(Csv, QuotingLineEndsAndByteOrderMarkReadAlike)
{
    const std::string lf = "a,\"b,c\",\"say \"\"hi\"\"\"\n,\"two\nlines\",\n";
    const std::string crlf = "\xEF\xBB\xBF" "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n,\"two\r\nlines\",\r\n";
    for (const std::string& text : {lf, crlf}) {
        const CsvReadResult read = ReadCsv(text);
        ASSERT_EQ(read.Status, CsvStatus::Ok);
        ASSERT_EQ(read.Records.size(), 2u);
        EXPECT_EQ(read.Records[0].Fields, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
        EXPECT_EQ(read.Records[1].Fields, (std::vector<std::string>{"", "two\nlines", ""}));
    }
    EXPECT_EQ(ReadCsv(crlf).Records[1].Line, 3);
    const std::vector<std::string> fields{"plain", "with,comma", "q\"uote", " edge", "line\nbreak", ""};
    const CsvReadResult back = ReadCsv(CsvLine(fields));
    ASSERT_EQ(back.Records.size(), 1u);
    EXPECT_EQ(back.Records[0].Fields, fields);
}

TEST(Csv, MalformedTextNamesWhereItStopped)
{
    struct Case {
        const char* Text;
        CsvStatus Status;
        int Line;
        int Column;
    };
    for (const Case& c : {Case{"a,b\nc,\"open\nmore", CsvStatus::UnclosedQuote, 2, 2},
                          Case{"a,\"b\"x\n", CsvStatus::TextAfterQuote, 1, 2},
                          Case{"a\nb\nc,d\"e\n", CsvStatus::QuoteInField, 3, 2}}) {
        const CsvReadResult read = ReadCsv(c.Text);
        EXPECT_EQ(read.Status, c.Status) << c.Text;
        EXPECT_EQ(read.Line, c.Line) << c.Text;
        EXPECT_EQ(read.Column, c.Column) << c.Text;
        EXPECT_TRUE(read.Records.empty());
    }
    EXPECT_EQ(ReadCsv(std::string(MaxCsvBytes + 1, 'a')).Status, CsvStatus::TooLarge);
    std::string rows;
    for (std::size_t i = 0; i <= MaxCsvRecords; ++i) rows += "a\n";
    EXPECT_EQ(ReadCsv(rows).Status, CsvStatus::TooManyRecords);
    EXPECT_EQ(ReadCsv(std::string(MaxCsvFields - 1, ',')).Status, CsvStatus::Ok);
    EXPECT_EQ(ReadCsv(std::string(MaxCsvFields, ',')).Status, CsvStatus::TooManyFields);
    EXPECT_EQ(ReadCsv(std::string(MaxCsvFields, ',') + "a").Status, CsvStatus::TooManyFields);
}

// Export then import gives the same programming: into the file itself every channel is left
// exactly as it was, into a new file of the band the channels show the same cells.
TEST(ChannelCsv, ExportThenImportRoundTripsRandomProgrammings)
{
    std::mt19937 random(5414);
    for (int n = 0; n < 40; ++n) {
        const TCEmem original = RandomProgramming(random);
        const std::string csv = ExportChannelsCsv(original.Channels, original);

        const ChannelImport same = Import(csv, original);
        ASSERT_EQ(same.Outcome, ImportOutcome::Imported) << (same.Errors.empty() ? "" : NoteText(same.Errors[0]));
        EXPECT_EQ(same.Channels, original.Channels);

        TCEmem fresh = NewEmem(original.Band);
        fresh.ChannelStep = original.ChannelStep;
        const ChannelImport into = Import(csv, fresh);
        ASSERT_EQ(into.Outcome, ImportOutcome::Imported) << (into.Errors.empty() ? "" : NoteText(into.Errors[0]));
        EXPECT_EQ(into.RowsImported, ChannelCount);
        EXPECT_EQ(ExportChannelsCsv(into.Channels, fresh), csv) << "programming " << n;
        for (int i = 0; i < ChannelCount; ++i) {
            const TChannel& a = original.Channels.Items(i);
            const TChannel& b = into.Channels.Items(i);
            EXPECT_EQ(b.InUse, a.InUse);
            EXPECT_EQ(b.TxInhibit != 0, a.TxInhibit != 0);
            EXPECT_EQ(b.RxFreq, a.RxFreq);
            if (a.TxInhibit == 0) {
                EXPECT_EQ(b.TxFreq, a.TxFreq);
            }
        }
    }
}

// Columns in any order, columns left out keep their values, the grid's rules follow the cells.
TEST(ChannelCsv, ReadsColumnsByNameAndFollowsTheGridsRules)
{
    TCEmem emem = NewEmem();
    const double f = Low(emem) + 1.0;
    const std::string rx = FrequencyText(f);
    emem.Channels.Items(2).SetEncodeDcs(0, 1);
    emem.Channels.Items(2).SetEncodeTone(0, 5);
    const TChannels before = emem.Channels;
    const std::string csv = "w/n,Rx Freq,Ch,Tx CTCSS,mode,lv\r\n"
                            "W," + rx + ",3,88.5,User,17\r\n";
    const ChannelImport result = Import(csv, emem);
    ASSERT_EQ(result.Outcome, ImportOutcome::Imported) << NoteText(result.Errors.at(0));
    const TChannel& ch = result.Channels.Items(2);
    EXPECT_EQ(ch.Wide, 1);
    EXPECT_DOUBLE_EQ(ch.RxFreq.Value(), f);
    EXPECT_EQ(ch.TxFreq, ch.RxFreq);                    // the receive frequency's rule
    EXPECT_EQ(ch.ClockShift, NeedsClockShift(f));
    EXPECT_EQ(ch.GetEncodeDcs(0), 0);                   // a CTCSS tone turns the DCS code off
    EXPECT_EQ(CtcssName(ch.GetEncodeTone(0)), "88.5");
    EXPECT_EQ(ch.GetSlotUsed(0), 1);
    EXPECT_EQ(ch.NsqMode, 1);
    EXPECT_EQ(ch.NsqLevel, 17);
    EXPECT_EQ(ch.TxPower, before.Items(2).TxPower);     // a column left out
    for (int i = 0; i < ChannelCount; ++i)
        if (i != 2) {
            EXPECT_EQ(result.Channels.Items(i), before.Items(i));
        }

    // The same frequency written another way is no change, so the transmit frequency stays.
    const std::string shownRx = FrequencyText(before.Items(0).RxFreq.Value());
    const ChannelImport same = Import("Ch,Rx Freq\n1," + shownRx.substr(0, shownRx.size() - 2) + "\n", emem);
    ASSERT_EQ(same.Outcome, ImportOutcome::Imported);
    EXPECT_EQ(same.Channels, before);

    const ChannelImport inhibit = Import("Ch,In Use,Tx Freq\n4,yes,Tx Inh\n", emem);
    ASSERT_EQ(inhibit.Outcome, ImportOutcome::Imported);
    EXPECT_EQ(inhibit.Channels.Items(3).InUse, 1);
    EXPECT_NE(inhibit.Channels.Items(3).TxInhibit, 0);
    EXPECT_EQ(inhibit.Channels.Items(3).TxFreq, before.Items(3).TxFreq);  // kept while inhibited

    // Cells of the receive side alone leave an inhibited transmit as it is.
    TCEmem inhibited = emem;
    inhibited.Channels.Items(3).TxInhibit = -1;
    const ChannelImport receiveOnly = Import("Ch,W/N\n4,W\n", inhibited);
    ASSERT_EQ(receiveOnly.Outcome, ImportOutcome::Imported);
    EXPECT_NE(receiveOnly.Channels.Items(3).TxInhibit, 0);
    EXPECT_EQ(receiveOnly.Channels.Items(3).Wide, 1);
}

// Every error names its line, column and text, and the file is refused whole.
TEST(ChannelCsv, ErrorsNameLineColumnAndTextAndImportNothing)
{
    const TCEmem emem = NewEmem();
    const std::string good = FrequencyText(Low(emem));
    const std::string above = FrequencyText(High(emem) + 1.0);
    struct Case {
        std::string Csv;
        int Line;
        std::string Column;
        std::string Text;
        std::string Message;
    };
    const std::vector<Case> cases{
        {"Ch,Rx Freq\n1," + good + "\n2,abc\n", 3, "Rx Freq", "abc", "not a frequency"},
        {"Ch,Rx Freq\n1," + above + "\n", 2, "Rx Freq", above, "outside the band"},
        {"Ch,Rx Freq\n1,152.4525\n", 2, "Rx Freq", "152.4525",
         "not on the 5/6.25kHz channel raster; the nearest are 152.45000 and 152.45500 MHz"},
        {"Ch,Tx Freq\n3,160.0021\n", 2, "Tx Freq", "160.0021", "the nearest are 160.00000 and 160.00500 MHz"},
        {"Ch,W/N\n1,W\n2,Wide\n", 3, "W/N", "Wide", "not one of N, W"},
        {"Ch,CTCSS\n1,88.4\n", 2, "CTCSS", "88.4", "not a CTCSS tone"},
        {"Ch,DCS\n1,999\n", 2, "DCS", "999", "not a DCS code"},
        {"Ch,CTCSS,DCS\n1,88.5,023\n", 2, "DCS", "023", "beside the CTCSS tone"},
        {"Ch,Lv\n1,256\n", 2, "Lv", "256", "not a level"},
        {"Ch,In Use\n1,no\n", 2, "In Use", "no", "always in use"},
        {"Ch,W/N\n17,W\n", 2, "Ch", "17", "not a channel"},
        {"Ch,W/N\n2,W\n2,N\n", 3, "Ch", "2", "given twice"},
        {"Ch,Colour\n1,red\n", 1, "Colour", "Colour", "not a channel column"},
        {"Ch,W/N,w/n\n1,W,W\n", 1, "w/n", "w/n", "given twice"},
        {"Ch,W/N\n1,W,extra\n", 2, "", "", "3 fields"},
        {"W/N\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\nW\n", 18, "Ch", "17", "not a channel"},
        {"Ch,W/N\n", 1, "", "", "no channel rows"},
        {"Ch,W/N\n1,\"W\n", 2, "", "", "not closed"},
        {"Ch,W/N,,\n1,W,,\n2,N,x,\n", 3, "", "x", "a value in a column without a header"},
        {"Location,Frequency\n,\n", 1, "", "", "no channel rows"},
    };
    for (const Case& c : cases) {
        const ChannelImport result = Import(c.Csv, emem);
        EXPECT_EQ(result.Outcome, ImportOutcome::Refused) << c.Csv;
        EXPECT_EQ(result.Channels, emem.Channels) << c.Csv;
        ASSERT_FALSE(result.Errors.empty()) << c.Csv;
        const CsvNote& e = result.Errors[0];
        EXPECT_EQ(e.Line, c.Line) << c.Csv;
        EXPECT_EQ(e.Column, c.Column) << c.Csv;
        EXPECT_EQ(e.Text, c.Text) << c.Csv;
        EXPECT_NE(e.Message.find(c.Message), std::string::npos) << c.Csv << " -> " << e.Message;
    }
    // A spreadsheet's blank rows and unnamed trailing columns are passed over.
    const ChannelImport blanks = Import("W/N,,\r\n,,\r\nW,,\r\n , ,\r\nN,,\r\n", emem);
    ASSERT_EQ(blanks.Outcome, ImportOutcome::Imported) << NoteText(blanks.Errors.at(0));
    EXPECT_EQ(blanks.RowsImported, 2);
    EXPECT_EQ(blanks.Channels.Items(0).Wide, 1);
    EXPECT_EQ(blanks.Channels.Items(1).Wide, 0);

    // A file larger than any channel list is said to be, not placed at line 1.
    const ChannelImport huge = Import(std::string(10 << 20, 'a'), emem);
    ASSERT_EQ(huge.Errors.size(), 1u);
    EXPECT_EQ(NoteText(huge.Errors[0]), "the file is larger than 1048576 bytes, more than any channel list");

    // Every bad cell is named, not only the first.
    EXPECT_EQ(Import("Ch,W/N,TX Pwr\n1,x,y\n2,W,z\n", emem).Errors.size(), 3u);
    EXPECT_EQ(NoteText({3, "Rx Freq", "abc", "not a frequency in MHz"}),
              "line 3, column \"Rx Freq\", \"abc\": not a frequency in MHz");
}

// A frequency is taken on the raster of the channel step only: one between its points is another
// channel, named with the nearest points, never moved onto one.
TEST(ChannelCsv, FrequencyOffTheChannelRasterIsRefusedWithTheNearestPoints)
{
    struct Case {
        int Step;
        std::string Text;
        std::string Refusal;  // empty: taken, and shown as Shown
        std::string Shown;
    };
    const std::vector<Case> cases{
        {0, "152.4525", "the nearest are 152.45000 and 152.45500 MHz", ""},
        {0, "152.455", "", "152.45500"},
        {0, "152.45625", "", "152.45625"},
        {0, "\"152,4500\"", "", "152.45000"},
        {0, "152.455001", "the nearest are 152.45500 and 152.45625 MHz", ""},
        {1, "152.4525", "", "152.45250"},
        {1, "152.451", "not on the 2.5/6.25kHz channel raster; the nearest are 152.45000 and 152.45250 MHz", ""},
    };
    for (const Case& c : cases) {
        TCEmem emem = NewEmem();
        emem.ChannelStep = c.Step;
        const ChannelImport result = Import("Ch,Rx Freq\n2," + c.Text + "\n", emem);
        if (c.Refusal.empty()) {
            ASSERT_EQ(result.Outcome, ImportOutcome::Imported) << c.Text << ": " << NoteText(result.Errors.at(0));
            EXPECT_EQ(FillChannelRow(result.Channels.Items(1), 1, {c.Step, '.'})[GridCol::RxFreq], c.Shown) << c.Text;
        } else {
            ASSERT_EQ(result.Outcome, ImportOutcome::Refused) << c.Text;
            EXPECT_NE(result.Errors.at(0).Message.find(c.Refusal), std::string::npos) << result.Errors[0].Message;
        }
    }
}

// What the channels hold is no change, even where the grid would not take it as typed (an Upload
// may bring a frequency outside the band or a blank channel 1): an unchanged file's export
// imports back; a changed value outside the band is still refused.
TEST(ChannelCsv, ExportOfAnUnchangedFileImportsBackWhateverTheChannelsHold)
{
    TCEmem emem = NewEmem();
    emem.Channels.Items(0).InUse = 0;
    TChannel& far = emem.Channels.Items(15);
    far.InUse = 1;
    far.RxFreq.SetValue(446.0);
    far.TxFreq.SetValue(20.0);
    emem.Channels.Items(4).RxFreq.SetValue(150.003);  // off the raster, shown as 150.00500
    emem.Channels.Items(8).TxFreq.SetValue(999.999);
    emem.Channels.Items(8).TxInhibit = -1;  // as decoded from a set bit
    const std::string csv = ExportChannelsCsv(emem.Channels, emem);
    const ChannelImport same = Import(csv, emem);
    ASSERT_EQ(same.Outcome, ImportOutcome::Imported) << NoteText(same.Errors.at(0));
    EXPECT_EQ(same.Channels, emem.Channels);

    const ChannelImport changed = Import("Ch,Rx Freq\n16,446.10000\n", emem);
    ASSERT_EQ(changed.Outcome, ImportOutcome::Refused);
    EXPECT_NE(changed.Errors.at(0).Message.find("outside the band"), std::string::npos);
    const ChannelImport off = Import("Ch,In Use\n1,yes\n", emem);
    ASSERT_EQ(off.Outcome, ImportOutcome::Imported);
    EXPECT_EQ(off.Channels.Items(0).InUse, 1);
}

}  // namespace
}  // namespace qm54
