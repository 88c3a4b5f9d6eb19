// Network ports over TLS through a real ser2net with a TLS accepter: the exchanges give what the
// pseudo-terminal gives, and a server whose certificate is not trusted, is made out for another
// name, or that does not speak TLS at all is refused with the reason. The certificates are made
// for each test with the openssl command-line tool.
#include "process.h"
#include "ser2net_process.h"
#include "sim_process.h"
#include "tool_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace qm54e2e;
using qm54test::RunTool;
using qm54test::Ser2netProcess;
using qm54test::Ser2netTls;
using qm54test::ToolRun;
using Sim = qm54test::SimProcess;

bool RunOpenssl(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"/usr/bin/openssl"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Child child(argv, false);
    const int status = child.Wait(60000);
    EXPECT_EQ(status, 0) << child.Err();
    return status == 0;
}

class NetPortTls : public testing::Test {
protected:
    void SetUp() override
    {
        if (qm54test::Ser2netProgram().empty()) GTEST_SKIP() << "ser2net is not installed (scripts/install-deps)";
        if (::access("/usr/bin/openssl", X_OK) != 0) GTEST_SKIP() << "openssl is not installed (scripts/install-deps)";
        ASSERT_TRUE(MakeCa("ca"));
        ASSERT_TRUE(MakeCa("other-ca"));
        ASSERT_TRUE(MakeServer("server", "ca", "DNS:localhost,IP:127.0.0.1"));
        ASSERT_TRUE(MakeServer("elsewhere", "ca", "DNS:site-9.example.net"));
        ASSERT_TRUE(MakeServer("foreign", "other-ca", "DNS:localhost,IP:127.0.0.1"));
    }

    bool MakeCa(const std::string& name)
    {
        return RunOpenssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + name,
                           "-keyout", dir.File(name + ".key"), "-out", dir.File(name + ".pem")});
    }

    // A server key and a certificate for the names of altNames, signed by ca.
    bool MakeServer(const std::string& name, const std::string& ca, const std::string& altNames)
    {
        WriteText(dir.File(name + ".ext"), "subjectAltName=" + altNames + "\n");
        return RunOpenssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + name, "-keyout",
                           dir.File(name + ".key"), "-out", dir.File(name + ".csr")}) &&
               RunOpenssl({"x509", "-req", "-days", "2", "-in", dir.File(name + ".csr"), "-CA", dir.File(ca + ".pem"),
                           "-CAkey", dir.File(ca + ".key"), "-CAcreateserial", "-extfile", dir.File(name + ".ext"),
                           "-out", dir.File(name + ".pem")});
    }

    Ser2netTls Tls(const std::string& name) const { return {dir.File(name + ".key"), dir.File(name + ".pem")}; }

    std::string Upload(const std::string& port, const std::string& out)
    {
        const ToolRun r = RunTool({"upload", "--port", port, "--ca", dir.File("ca.pem"), "-o", out}, true);
        EXPECT_EQ(r.status, 0) << port << ": " << r.err;
        return ReadText(out);
    }

    TempFolder dir;
};

TEST_F(NetPortTls, UploadAndADownloadWithVerifyGiveWhatThePseudoTerminalGives)
{
    fs::create_directories(dir.Path() / "direct");
    fs::create_directories(dir.Path() / "net");
    const std::string file = dir.File("direct/x.q54");
    std::string direct;
    {
        Sim sim({"--band", "vhf"});
        direct = Upload(sim.Path(), file);
    }
    ASSERT_EQ(direct.size(), 1986u);
    for (const bool telnet : {true, false}) {
        Sim sim({"--band", "vhf"});
        Ser2netProcess server(dir, sim.Path(), telnet, Tls("server"));
        ASSERT_TRUE(server.Ready());
        EXPECT_EQ(Upload(server.Url(), dir.File("net/x.q54")), direct) << server.Url();
        fs::remove(dir.File("net/x.q54"));
    }
    std::string saved[2];
    for (int overNetwork = 0; overNetwork < 2; ++overNetwork) {
        const std::string save = dir.File("saved" + std::to_string(overNetwork) + ".q54");
        Sim sim({"--band", "vhf", "--save", save});
        std::unique_ptr<Ser2netProcess> server;
        std::string port = sim.Path();
        if (overNetwork) {
            server = std::make_unique<Ser2netProcess>(dir, sim.Path(), true, Tls("server"));
            ASSERT_TRUE(server->Ready());
            port = server->Url();
        }
        const ToolRun r = RunTool({"download", file, "--port", port, "--ca", dir.File("ca.pem"), "--mode", "dealer",
                                   "--yes", "--date", "20100101", "--verify"},
                                  true);
        EXPECT_EQ(r.status, 0) << port << ": " << r.err;
        EXPECT_NE(r.err.find("Download is verified"), std::string::npos) << r.err;
        saved[overNetwork] = ReadText(save);
    }
    EXPECT_EQ(saved[0].size(), 1986u);
    EXPECT_EQ(saved[1], saved[0]);
}

TEST_F(NetPortTls, ACertificateNotTrustedOrForAnotherNameIsRefusedWithTheReason)
{
    Sim sim({"--band", "vhf"});
    const struct {
        const char* server;  // the key and certificate ser2net presents; empty: no TLS at all
        std::string host;
        std::string ca;
        std::string says;
    } cases[] = {
        {"server", "127.0.0.1", dir.File("ca.pem"), ""},
        {"server", "localhost", dir.File("ca.pem"), ""},
        {"foreign", "127.0.0.1", dir.File("ca.pem"), "TLS refused: the certificate of 127.0.0.1:"},
        {"server", "127.0.0.1", dir.File("other-ca.pem"), "is not trusted (unable to get local issuer certificate)"},
        {"elsewhere", "127.0.0.1", dir.File("ca.pem"), "is not made out for 127.0.0.1"},
        {"elsewhere", "localhost", dir.File("ca.pem"), "is not made out for localhost"},
        {"", "127.0.0.1", dir.File("ca.pem"), "TLS refused: the server at 127.0.0.1:"},
        {"server", "127.0.0.1", dir.File("missing.pem"), "TLS refused: the CA file " + dir.File("missing.pem") + " cannot be read (No such file or directory)"},
    };
    for (const auto& c : cases) {
        const std::string name = c.server;
        Ser2netProcess server(dir, sim.Path(), true, name.empty() ? Ser2netTls{} : Tls(name));
        ASSERT_TRUE(server.Ready());
        const std::string url = "rfc2217+tls://" + c.host + ":" + std::to_string(server.Port());
        const ToolRun check = RunTool({"ports", "--check", url, "--ca", c.ca}, true);
        if (c.says.empty()) {
            EXPECT_EQ(check.status, 0) << url << ": " << check.out;
            EXPECT_NE(check.out.find("The port opens."), std::string::npos) << check.out;
            continue;
        }
        EXPECT_EQ(check.status, 1) << url;
        EXPECT_NE(check.out.find(c.says), std::string::npos) << name << " " << c.host << ": " << check.out;
        usleep(200000);  // the server closes its device before the next client
        const std::string out = dir.File("refused.q54");
        const ToolRun up = RunTool({"upload", "--port", url, "--ca", c.ca, "-o", out}, true);
        EXPECT_EQ(up.status, 1);
        EXPECT_NE(up.err.find("Problem on COM port"), std::string::npos) << up.err;
        EXPECT_NE(up.err.find(c.says), std::string::npos) << up.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

// The server killed in the middle of a TLS upload: the closed connection ends it with the reason
// (not a TLS failure, and not a signal that ends the tool).
TEST_F(NetPortTls, AServerKilledMidUploadEndsItWithTheReason)
{
    const std::string log = dir.File("sim.log");
    Sim sim({"--band", "vhf", "--baud", "9600", "--log", log});
    Ser2netProcess server(dir, sim.Path(), true, Tls("server"));
    ASSERT_TRUE(server.Ready());
    const std::string out = dir.File("killed.q54");
    Child tool({QM54_TOOL, "upload", "--port", server.Url(), "--ca", dir.File("ca.pem"), "-o", out}, true);
    for (int i = 0; i < 1000 && ReadText(log).size() < 2000; ++i) usleep(10000);
    ASSERT_GE(ReadText(log).size(), 2000u);
    server.Kill();
    EXPECT_EQ(tool.Wait(10000), 1);
    EXPECT_NE(tool.Err().find("the server closed the connection"), std::string::npos) << tool.Err();
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
