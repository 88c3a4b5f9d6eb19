// qm54 check and the check in qm54 download, run as the built tool: a clean file, one file for
// each problem, the exit statuses, and a download stopped by a problem before the repeater hears
// a byte, and going on with --force.
#include "process.h"
#include "sim_process.h"
#include "tool_process.h"

#include "model/image/emem.h"
#include "model/image/map54.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using qm54e2e::ReadText;
using qm54e2e::WriteText;
using qm54test::RunTool;
using qm54test::ToolRun;

class ToolCheckTest : public ::testing::Test {
protected:
    // The default VHF programming of qm54 new, with plant applied to its decoded settings.
    std::string Planted(const std::string& name, void (*plant)(qm54::TCEmem&))
    {
        const std::string path = dir_.File(name);
        EXPECT_EQ(RunTool({"new", path}).status, 0);
        const std::string bytes = ReadText(path);
        qm54::TMap54 map;
        std::copy_n(bytes.begin(), std::min(bytes.size(), map.Bytes().size()), map.Bytes().begin());
        qm54::TCEmem emem;
        map.Decode(emem);
        plant(emem);
        map.Encode(emem);
        WriteText(path, std::string(map.Bytes().begin(), map.Bytes().end()));
        return path;
    }
    qm54e2e::TempFolder dir_;
};

void TxOnRx(qm54::TCEmem& e) { e.Channels.Items(0).TxFreq = e.Channels.Items(0).RxFreq; }

TEST_F(ToolCheckTest, ACleanFilePassesAndEachProblemIsOneLineWithExitOne)
{
    const ToolRun clean = RunTool({"check", Planted("clean.q54", [](qm54::TCEmem&) {})});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "");

    const struct {
        const char* name;
        void (*plant)(qm54::TCEmem&);
        const char* line;
    } cases[] = {
        {"band", [](qm54::TCEmem& e) { e.Channels.Items(0).RxFreq = qm54::TDecimal(1, 149, 995, 3); },
         "Channel 1: Rx 149.99500 MHz is outside the VHF band, 150 to 174 MHz"},
        {"raster", [](qm54::TCEmem& e) { e.Channels.Items(0).TxFreq = qm54::TDecimal(1, 166, 1, 3); },
         "Channel 1: Tx 166.00100 MHz is not on the 5/6.25kHz channel raster; the nearest are 166.00000 and "
         "166.00500 MHz"},
        {"alignment",
         [](qm54::TCEmem& e) {
             e.SetRxAdjustFreq(0, qm54::TDecimal(1, 155, 0, 1));
             e.Channels.Items(0).RxFreq = qm54::TDecimal(1, 152, 0, 0);
         },
         "Channel 1: Rx 152.00000 MHz is outside the Rx alignment points, 155.0 to 174.0 MHz"},
        {"tx-on-rx", TxOnRx, "Channel 1: transmits on its own receive frequency, 161.00000 MHz"},
        {"duplexer",
         [](qm54::TCEmem& e) {
             e.Duplexer = 1;
             e.Channels.Items(0).TxFreq = qm54::TDecimal(1, 161, 4, 1);
         },
         "Channel 1: Tx and Rx are 0.40000 MHz apart; the installed duplexer needs at least 0.50000 MHz on VHF"},
        {"ani-eni", [](qm54::TCEmem& e) { e.Channels.Items(0).IdMode = 1; },
         "Channel 1: ANI/ENI identification while DTMF and 5-Tone signalling are both off"},
        {"cw-id",
         [](qm54::TCEmem& e) {
             e.CwIdEnable = 1;
             e.CwIdText.clear();
         },
         "CW ID: enabled with an empty identification text"},
        {"points", [](qm54::TCEmem& e) { e.SetRxAdjustFreq(2, qm54::TDecimal(1, 155, 0, 1)); },
         "Rx alignment points do not rise: Lowest 150.0, Low 160.0, High 155.0, Highest 174.0 MHz"},
    };
    for (const auto& c : cases) {
        const std::string file = Planted(std::string(c.name) + ".q54", c.plant);
        const std::string before = ReadText(file);
        const ToolRun run = RunTool({"check", file});
        EXPECT_EQ(run.status, 1) << c.name << run.err;
        EXPECT_EQ(run.out, std::string(c.line) + "\n") << c.name;
        EXPECT_EQ(ReadText(file), before) << c.name;
    }
}

TEST_F(ToolCheckTest, TroubleIsExitTwo)
{
    const std::string shortFile = dir_.File("short.q54");
    WriteText(shortFile, std::string(100, '\0'));
    const ToolRun missing = RunTool({"check", dir_.File("missing.q54")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("File read error"), std::string::npos) << missing.err;
    EXPECT_EQ(RunTool({"check", shortFile}).status, 2);
    EXPECT_EQ(RunTool({"check"}).status, 2);
    EXPECT_EQ(RunTool({"check", shortFile, shortFile}).status, 2);
}

TEST_F(ToolCheckTest, DownloadStopsBeforeTheRepeaterUnlessForced)
{
    const std::string file = Planted("tx-on-rx.q54", TxOnRx);
    const std::string log = dir_.File("sim.log");
    {
        qm54test::SimProcess sim({"--log", log});
        const ToolRun run = RunTool({"download", file, "--port", sim.Path()}, true);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Channel 1: transmits on its own receive frequency, 161.00000 MHz\n"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("give --force to download anyway"), std::string::npos) << run.err;
    }
    // Not a byte reached the repeater: the transcript holds nothing the computer sent.
    EXPECT_EQ(ReadText(log).find("rx "), std::string::npos) << ReadText(log);

    const std::string saved = dir_.File("saved.q54");
    qm54test::SimProcess sim({"--save", saved});
    const ToolRun run = RunTool({"download", file, "--port", sim.Path(), "--force"}, true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("downloading anyway (--force)"), std::string::npos) << run.err;
    sim.Stop();
    const std::string after = ReadText(saved);
    ASSERT_EQ(after.size(), 1986u);
    qm54::TMap54 inRepeater;
    std::copy_n(after.begin(), inRepeater.Bytes().size(), inRepeater.Bytes().begin());
    qm54::TCEmem written;
    inRepeater.Decode(written);
    EXPECT_EQ(written.Channels.Items(0).TxFreq.ScaledTrunc(3), 161000);
}

}  // namespace
