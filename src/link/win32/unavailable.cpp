// The parts of the link that the Windows build does not have yet: the serial driver, the network
// port and the port diagnosis. Each fails at once with "not available on this build", so that the
// tool says so instead of pretending to reach a repeater.
#include "link/net_port.h"
#include "link/port_check.h"
#include "link/rs_drv.h"

namespace qm54 {

namespace {
constexpr const char* kUnavailable = "not available on this build";
}

TCRsDrv::~TCRsDrv() = default;

void TCRsDrv::ClearError()
{
    errorText_.clear();
    lastErrno_ = 0;
}

void TCRsDrv::Fail(const std::string& text, int err)
{
    errorText_ = text;
    lastErrno_ = err;
}

int TCRsDrv::Open(const std::string& path)
{
    portName_ = path;
    Fail("The serial port " + path + " cannot be opened: serial ports are " + kUnavailable + ".", 0);
    return 1;
}

void TCRsDrv::Close() {}
int TCRsDrv::Send(const uint8_t*, size_t) { return 1; }
int TCRsDrv::InQueue() { return -1; }
int TCRsDrv::ReadAvail(size_t, uint8_t*, size_t& got)
{
    got = 0;
    return 1;
}
void TCRsDrv::PurgeRx() {}
void TCRsDrv::PurgeTx() {}
void TCRsDrv::WaitReadable(int) {}
std::string TCRsDrv::SystemReason() const { return std::string("serial ports are ") + kUnavailable; }

TCNetPort::~TCNetPort() = default;

NetOpen TCNetPort::Open(const PortName& name, const NetConnectOptions&)
{
    openMessage_ = NetOpenMessage(NetOpen::Failed, HostAndPort(name), 0,
                                  std::string("network ports are ") + kUnavailable);
    return NetOpen::Failed;
}

void TCNetPort::Adopt(int, PortKind) {}
void TCNetPort::Close() {}
int TCNetPort::Send(const uint8_t*, size_t) { return 1; }
int TCNetPort::InQueue() { return -1; }
int TCNetPort::ReadAvail(size_t, uint8_t*, size_t& got)
{
    got = 0;
    return 1;
}
void TCNetPort::PurgeRx() {}
void TCNetPort::PurgeTx() {}
void TCNetPort::WaitReadable(int) {}

PortFacts GatherPortFacts(const std::string& device, int openError, const PortCheckRoots&)
{
    PortFacts facts;
    facts.Device = device;
    facts.OpenError = openError;
    return facts;
}

std::vector<std::string> DescribePortFacts(const PortFacts&)
{
    return {std::string("The port diagnosis is ") + kUnavailable + "."};
}

std::string PortDiagnosis(const std::string&, int, const PortCheckRoots&)
{
    return std::string("The port diagnosis is ") + kUnavailable + ".";
}

}  // namespace qm54
