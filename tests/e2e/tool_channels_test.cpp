// qm54 channels run as the built tool: an export edited and imported into another file, a file
// with a bad cell refused with the file left byte for byte, a foreign channel file's report, and
// the radios' file of a site imported mirrored and exported for the radios.
#include "process.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qm54e2e::ReadText;
using qm54e2e::WriteText;
using qm54test::RunTool;

// The lines of a text, each without its line end.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ToolChannelsTest : public ::testing::Test {
protected:
    std::string NewFile(const std::string& name)
    {
        const std::string path = dir_.File(name);
        EXPECT_EQ(RunTool({"new", path}).status, 0);
        return path;
    }
    qm54e2e::TempFolder dir_;
};

TEST_F(ToolChannelsTest, ExportEditedAndImportedIntoAnotherFile)
{
    const std::string a = NewFile("a.q54");
    const std::string b = NewFile("b.q54");
    const qm54test::ToolRun exported = RunTool({"channels", a, "--export", "-"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_EQ(exported.out.substr(0, 24), "Ch,In Use,Rx Freq,CTCSS,");
    // Channel 2 switched on with a new receive frequency and tone, the whole file with LF ends
    // and a byte-order mark, as a spreadsheet may save it.
    std::string edited = Replaced(exported.out, "\r\n2,no,161.00000,off", "\r\n2,yes,162.50000,88.5");
    std::string lf;
    for (const char c : edited)
        if (c != '\r') lf += c;
    WriteText(dir_.File("edited.csv"), "\xEF\xBB\xBF" + lf);

    const qm54test::ToolRun imported = RunTool({"channels", b, "--import", dir_.File("edited.csv")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("16 channel row(s) imported"), std::string::npos);
    EXPECT_EQ(RunTool({"channels", b, "--export", "-"}).out, edited);

    ASSERT_EQ(RunTool({"channels", b, "--export", dir_.File("b.csv")}).status, 0);
    EXPECT_EQ(ReadText(dir_.File("b.csv")), edited);
}

TEST_F(ToolChannelsTest, BadCellRefusesTheFileAndLeavesItAsItWas)
{
    const std::string a = NewFile("a.q54");
    const std::string before = ReadText(a);
    WriteText(dir_.File("bad.csv"), "Ch,Rx Freq,TX Pwr\n1,162.00000,Hi\n2,162.0x,Lo\n");
    const qm54test::ToolRun run = RunTool({"channels", a, "--import", dir_.File("bad.csv")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("line 3, column \"Rx Freq\", \"162.0x\": not a frequency in MHz"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos);
    EXPECT_EQ(ReadText(a), before);
    WriteText(dir_.File("big.csv"), std::string(10 << 20, 'a'));
    const qm54test::ToolRun big = RunTool({"channels", a, "--import", dir_.File("big.csv")});
    EXPECT_EQ(big.status, 1);
    EXPECT_NE(big.err.find("big.csv: the file is larger than 1048576 bytes, more than any channel list\n"),
              std::string::npos)
        << big.err;
    EXPECT_EQ(RunTool({"channels", a}).status, 2);
    EXPECT_EQ(RunTool({"channels", a, "--import", dir_.File("missing.csv")}).status, 1);
    EXPECT_EQ(ReadText(a), before);
}

TEST_F(ToolChannelsTest, ForeignFileImportsWhatFitsAndListsTheRest)
{
    const std::string a = NewFile("a.q54");
    WriteText(dir_.File("foreign.csv"),
              "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\r\n"
              "0,Site,162.550000,+,0.600000,TSQL,88.5,100.0,023,NN,FM\r\n"
              "1,Far,50.000000,,0.000000,,88.5,88.5,023,NN,AM\r\n"
              "2,Dcs,162.600000,-,0.600000,DTCS,88.5,88.5,023,RN,FM\r\n");
    const qm54test::ToolRun run = RunTool({"channels", a, "--import", dir_.File("foreign.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("2 channel row(s) imported from a radios' channel file, mirrored for the repeater"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n  note: line 2, column \"Name\", \"Site\": the column has no place"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n  note: line 3, column \"Frequency\", \"50.000000\": outside the band, 150.00000 to "
                           "174.00000 MHz; channel 2 left as it was\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n  note: line 4, column \"DtcsPolarity\", \"RN\": this repeater has no reversed DCS "
                           "polarity; the code is imported with normal polarity on both sides (NN)"),
              std::string::npos)
        << run.out;
    const std::string csv = RunTool({"channels", a, "--export", "-"}).out;
    EXPECT_NE(csv.find("\r\n1,yes,163.15000,100.0,off,W,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",162.55000,100.0,off,"), std::string::npos) << csv;
}

// The cells of channel number in the program's own export, by header.
std::map<std::string, std::string> ChannelCells(const std::string& csv, int number)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : Lines(csv)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        lines.push_back(fields);
    }
    std::map<std::string, std::string> cells;
    for (std::size_t f = 0; f < lines.at(0).size(); ++f) cells[lines.at(0)[f]] = lines.at(number).at(f);
    return cells;
}

// A dealer's radios file of a VHF site with a UHF link: each row lands on the repeater mirrored,
// the simplex row only when asked, and the export for the radios gives the radios' rows back.
TEST_F(ToolChannelsTest, RadiosFileOfASiteImportsMirroredAndExportsForTheRadios)
{
    const std::string radios =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
        "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
        "1,FIRE,151.025000,+,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n"
        "2,WORKS,153.770000,-,0.600000,TSQL,88.5,136.5,023,NN,023,Tone->Tone,NFM,5.00,,,,,,,\r\n"
        "3,SPLIT,155.445000,split,158.856250,DTCS,88.5,88.5,244,NN,023,Tone->Tone,NFM,5.00,,,,,,,\r\n"
        "4,CROSS,159.105000,+,0.600000,Cross,127.3,88.5,023,NN,411,Tone->DTCS,FM,5.00,,,,,,,\r\n"
        "5,TALK,154.570000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n"
        "6,LINK,453.250000,+,5.000000,TSQL,88.5,103.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,,\r\n"
        "7,MONITOR,158.130000,off,0.000000,TSQL,88.5,156.7,023,NN,023,Tone->Tone,NFM,5.00,,,,,,,\r\n";
    WriteText(dir_.File("radios.csv"), radios);

    const std::string site = NewFile("site.q54");
    const qm54test::ToolRun plain = RunTool({"channels", site, "--import", dir_.File("radios.csv")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("5 channel row(s) imported"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("line 6, column \"Duplex\", \"\": a simplex row; a repeater channel needs a receive and "
                             "a transmit frequency, channel 5 left as it was"),
              std::string::npos)
        << plain.out;
    EXPECT_NE(plain.out.find("line 7, column \"Frequency\", \"453.250000\": outside the band"), std::string::npos)
        << plain.out;
    EXPECT_EQ(ChannelCells(RunTool({"channels", site, "--export", "-"}).out, 5).at("In Use"), "no");

    const qm54test::ToolRun asked =
        RunTool({"channels", site, "--import", dir_.File("radios.csv"), "--simplex-as-repeater"});
    ASSERT_EQ(asked.status, 0) << asked.err;
    EXPECT_NE(asked.out.find("a simplex row; imported as asked, channel 5 receiving and transmitting on 154.57000"),
              std::string::npos)
        << asked.out;
    const std::string own = RunTool({"channels", site, "--export", "-"}).out;
    struct Expected {
        int Channel;
        std::string Rx, Ctcss, Dcs, Wide, Tx, TxCtcss, TxDcs;
    };
    const std::vector<Expected> expected{
        {1, "151.62500", "100.0", "off", "W", "151.02500", "off", "off"},
        {2, "153.17000", "136.5", "off", "N", "153.77000", "136.5", "off"},
        {3, "158.85625", "off", "244", "N", "155.44500", "off", "244"},
        {4, "159.70500", "127.3", "off", "W", "159.10500", "off", "411"},
        {5, "154.57000", "off", "off", "W", "154.57000", "off", "off"},
        {7, "158.13000", "156.7", "off", "N", "Tx Inh", "---", "---"},
    };
    for (const Expected& e : expected) {
        const auto cells = ChannelCells(own, e.Channel);
        EXPECT_EQ(cells.at("In Use"), "yes") << e.Channel;
        EXPECT_EQ(cells.at("Rx Freq"), e.Rx) << e.Channel;
        EXPECT_EQ(cells.at("CTCSS"), e.Ctcss) << e.Channel;
        EXPECT_EQ(cells.at("DCS"), e.Dcs) << e.Channel;
        EXPECT_EQ(cells.at("W/N"), e.Wide) << e.Channel;
        EXPECT_EQ(cells.at("Tx Freq"), e.Tx) << e.Channel;
        EXPECT_EQ(cells.at("Tx CTCSS"), e.TxCtcss) << e.Channel;
        EXPECT_EQ(cells.at("Tx DCS"), e.TxDcs) << e.Channel;
    }
    EXPECT_EQ(ChannelCells(own, 6).at("In Use"), "no");  // the UHF row does not fit a VHF repeater

    ASSERT_EQ(RunTool({"channels", site, "--export", dir_.File("out.csv"), "--format", "radio"}).status, 0);
    const std::vector<std::string> got = Lines(ReadText(dir_.File("out.csv")));
    const std::vector<std::string> want = Lines(ReadText(std::string(QM54_FIXTURES) + "/radio_export_site.csv"));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;

    const std::string link = dir_.File("link.q54");
    ASSERT_EQ(RunTool({"new", link, "--band", "uhf"}).status, 0);
    ASSERT_EQ(RunTool({"channels", link, "--import", dir_.File("radios.csv")}).status, 0);
    const auto uhf = ChannelCells(RunTool({"channels", link, "--export", "-"}).out, 6);
    EXPECT_EQ(uhf.at("Rx Freq"), "458.25000");
    EXPECT_EQ(uhf.at("Tx Freq"), "453.25000");
    EXPECT_EQ(uhf.at("CTCSS"), "103.5");

    EXPECT_EQ(RunTool({"channels", site, "--export", "-", "--format", "xml"}).status, 2);
    EXPECT_EQ(RunTool({"channels", site, "--import", dir_.File("radios.csv"), "--format", "radio"}).status, 2);
    EXPECT_EQ(RunTool({"channels", site, "--export", "-", "--simplex-as-repeater"}).status, 2);
}

}  // namespace
