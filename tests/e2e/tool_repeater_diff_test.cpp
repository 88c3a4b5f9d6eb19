// qm54 diff FILE --port: a data file against the simulator's repeater over a real pseudo-terminal.
#include "process.h"
#include "sim_process.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qm54test::ToolRun;

ToolRun Tool(const std::vector<std::string>& args) { return qm54test::RunTool(args, true); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ToolRepeaterDiff : public testing::Test {
protected:
    qm54e2e::TempFolder dir;
    std::string file = dir.File("site.q54");

    void SetUp() override
    {
        setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);
        ASSERT_EQ(Tool({"new", file}).status, 0);
    }
};

TEST_F(ToolRepeaterDiff, EqualRightAfterADownloadAndEachPlantedDifferenceListed)
{
    {
        qm54test::SimProcess sim({});
        ASSERT_EQ(Tool({"download", file, "--port", sim.Path(), "--mode", "dealer"}).status, 0);
        const ToolRun r = Tool({"diff", file, "--port", sim.Path()});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(Contains(r.err, "Upload is completed")) << r.err;
    }
    // The repeater holds another programming: the file's value first, the repeater's second.
    const std::string planted = dir.File("planted.q54");
    ASSERT_EQ(Tool({"set", file, "BaseTot=2.5", "--mode", "dealer", "--output", planted}).status, 0);
    qm54test::SimProcess sim({"--image", planted});
    const ToolRun r = Tool({"diff", file, "--port", sim.Path(), "--trace", dir.File("t.txt")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.out, "BaseTot: 3.0 Min | 2.5 Min\n")) << r.out;
    EXPECT_EQ(qm54e2e::ReadText(dir.File("t.txt")).rfind("# compare ", 0), 0u);
    // What was read is kept as upload keeps it.
    EXPECT_TRUE(Contains(Tool({"backups"}).out, " upload ")) << Tool({"backups"}).out;
}

TEST_F(ToolRepeaterDiff, TroubleExitsTwo)
{
    ToolRun r = Tool({"diff", file, "--port", dir.File("no-such-port")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "Problem on COM port")) << r.err;
    EXPECT_EQ(r.out, "");

    qm54test::SimProcess sim({"--fault", "checksum@3:2"});
    r = Tool({"diff", file, "--port", sim.Path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, "Checksum error")) << r.err;
    EXPECT_EQ(r.out, "");

    EXPECT_EQ(Tool({"diff", dir.File("missing.q54"), "--port", sim.Path()}).status, 2);
    EXPECT_EQ(Tool({"diff", file, file, "--port", sim.Path()}).status, 2);  // one file with --port
}

}  // namespace
