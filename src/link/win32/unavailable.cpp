// The part of the link that the Windows build does not have yet: the network port (its sockets and
// TLS are POSIX and OpenSSL). It fails at once with "not available on this build", so that the tool
// says so instead of pretending to reach a repeater.
#include "link/net_port.h"

namespace qm54 {

namespace {
constexpr const char* kUnavailable = "not available on this build";
}

NetStream::~NetStream() = default;

TCNetPort::~TCNetPort() = default;

NetOpen TCNetPort::Open(const PortName& name, const NetConnectOptions&)
{
    openMessage_ = "Cannot connect to " + HostAndPort(name) + ": network ports are " + kUnavailable + ".";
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

}  // namespace qm54
