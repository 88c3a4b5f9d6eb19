// Looking up a network port's host name within a bounded time, with Cancel. The system's lookup
// (getaddrinfo) may block for as long as its name servers take; it runs on a thread of its own
// that the caller waits for in short slices and leaves behind when the limit passes or the user
// cancels. A left-behind lookup frees what it found when it ends. An address written as digits
// is read at once, with no thread.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm54 {

// The system's lookup, or a test's stand-in with the same contract.
using LookupFunction = std::function<int(const char* host, const char* service, const addrinfo* hints,
                                         addrinfo** found)>;

struct NetAddress {
    int Family = 0;
    int SockType = 0;
    int Protocol = 0;
    sockaddr_storage Address{};
    socklen_t Length = 0;
};

enum class [[nodiscard]] LookupStatus {
    Found,
    NoSuchName,  // the name service answered: there is no such name (or no address for it)
    TimedOut,    // no answer by the deadline
    Cancelled,
    Failed,      // any other failure of the lookup
};

struct LookupOutcome {
    LookupStatus Status = LookupStatus::Failed;
    std::vector<NetAddress> Addresses;
    std::string Detail;  // the system's words for a failure
};

struct LookupWait {
    int64_t DeadlineMs = 0;                // on the steady clock, in milliseconds
    std::function<bool()> Cancelled;       // polled between the slices; may be empty
    std::function<void()> PumpEvents;      // run between the slices; may be empty
};

// Stream addresses for host and service (a port number).
LookupOutcome LookUpHost(const std::string& host, const std::string& service, const LookupWait& wait,
                         const LookupFunction& lookup = ::getaddrinfo);

}  // namespace qm54
