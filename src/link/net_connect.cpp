#include "link/net_connect.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qm54 {

namespace {

constexpr int kPollSliceMs = 20;

std::string Seconds(int ms)
{
    const int tenths = (ms + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

}  // namespace

int64_t NetNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int NetRemainingMs(int64_t deadline) { return static_cast<int>(std::max<int64_t>(0, deadline - NetNowMs())); }

bool NetCancelledNow(const NetConnectOptions& options)
{
    if (options.PumpEvents) options.PumpEvents();
    return options.Cancelled && options.Cancelled();
}

std::string NetOpenMessage(NetOpen result, const std::string& where, int limitMs, const std::string& detail)
{
    switch (result) {
    case NetOpen::Ok: return {};
    case NetOpen::NoSuchHost: return "The name of " + where + " does not resolve (" + detail + ").";
    case NetOpen::LookupTimedOut:
        return "The name of " + where + " was not resolved: no answer from the name service after " +
               Seconds(limitMs) + ".";
    case NetOpen::Refused: return "Nothing listens at " + where + " (connection refused).";
    case NetOpen::TimedOut:
        return "No answer from " + where + " within " + Seconds(limitMs) +
               (detail.empty() ? std::string(".") : " (" + detail + ").");
    case NetOpen::NotRfc2217:
        return "The server at " + where + " does not speak RFC 2217: no telnet answer within " + Seconds(limitMs) +
               " (for a raw TCP port use tcp://).";
    case NetOpen::NegotiationRefused:
        return "The server at " + where +
               " refused the serial-line control of RFC 2217 (negotiation refused; for a raw TCP port use tcp://).";
    case NetOpen::LineRefused:
        return "The server at " + where + " did not set its line to 9600 baud, 8 data bits, no parity, 2 stop bits (" +
               detail + ").";
    case NetOpen::Closed:
        return "The server at " + where + " closed the connection (another client may hold the port).";
    case NetOpen::TlsRefused: return "TLS refused: " + detail + ".";
    case NetOpen::Cancelled: return "Connecting to " + where + " was cancelled.";
    case NetOpen::Failed: return "Cannot connect to " + where + ": " + detail + ".";
    }
    return {};
}

NetOpen ConnectSocket(const PortName& name, const NetConnectOptions& options, int64_t deadline, int& fd,
                      std::string& message)
{
    fd = -1;
    const std::string where = HostAndPort(name);
    const LookupWait wait{deadline, options.Cancelled, options.PumpEvents};
    const LookupOutcome found = LookUpHost(name.Host, name.Service, wait, options.Lookup);
    switch (found.Status) {
    case LookupStatus::Found: break;
    case LookupStatus::NoSuchName:
        message = NetOpenMessage(NetOpen::NoSuchHost, where, options.LimitMs, found.Detail);
        return NetOpen::NoSuchHost;
    case LookupStatus::TimedOut:
        message = NetOpenMessage(NetOpen::LookupTimedOut, where, options.LimitMs, "");
        return NetOpen::LookupTimedOut;
    case LookupStatus::Cancelled:
        message = NetOpenMessage(NetOpen::Cancelled, where, 0, "");
        return NetOpen::Cancelled;
    case LookupStatus::Failed:
        message = NetOpenMessage(NetOpen::Failed, where, options.LimitMs, found.Detail);
        return NetOpen::Failed;
    }
    NetOpen result = NetOpen::Failed;
    std::string detail = "no address";
    for (const NetAddress& a : found.Addresses) {
        fd = ::socket(a.Family, a.SockType | SOCK_NONBLOCK | SOCK_CLOEXEC, a.Protocol);
        if (fd < 0) {
            detail = std::strerror(errno);
            continue;
        }
        int err = ::connect(fd, reinterpret_cast<const sockaddr*>(&a.Address), a.Length) == 0 ? 0 : errno;
        if (err == EINPROGRESS) {
            err = ETIMEDOUT;
            while (NetRemainingMs(deadline) > 0) {
                if (NetCancelledNow(options)) {
                    ::close(fd);
                    fd = -1;
                    message = NetOpenMessage(NetOpen::Cancelled, where, 0, "");
                    return NetOpen::Cancelled;
                }
                pollfd p{fd, POLLOUT, 0};
                if (::poll(&p, 1, std::min(kPollSliceMs, NetRemainingMs(deadline))) > 0) {
                    socklen_t len = sizeof err;
                    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
                    break;
                }
            }
        }
        if (err == 0) return NetOpen::Ok;
        result = err == ECONNREFUSED ? NetOpen::Refused : err == ETIMEDOUT ? NetOpen::TimedOut : NetOpen::Failed;
        detail = std::strerror(err);
        ::close(fd);
        fd = -1;
        if (result == NetOpen::TimedOut) break;
    }
    message = NetOpenMessage(result, where, options.LimitMs, result == NetOpen::TimedOut ? std::string() : detail);
    return result;
}

}  // namespace qm54
