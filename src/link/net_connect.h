// Reaching a network port: how an attempt to connect ends, what it is given (its limit, Cancel,
// the CA to trust for TLS), the words for each ending, and the connection itself: the host's name
// looked up and its addresses tried in turn, all within the limit.
#pragma once

#include "link/name_lookup.h"
#include "link/port_name.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qm54 {

// How an attempt to connect ended; NetOpenMessage says it in words.
enum class [[nodiscard]] NetOpen {
    Ok,
    NoSuchHost,          // the name does not resolve
    LookupTimedOut,      // the name service gave no answer within the limit
    Refused,             // nothing listens at the port
    TimedOut,            // no answer within the limit
    NotRfc2217,          // connected, but no telnet answer came
    NegotiationRefused,  // the server refused the serial-line control option
    LineRefused,         // the server did not take the line settings
    Closed,              // the server closed the connection (another client may hold its port)
    TlsRefused,          // the server's certificate is not trusted or not for its name, or no TLS
    Cancelled,
    Failed,              // any other system failure
};

struct NetConnectOptions {
    int LimitMs = 5000;                 // the whole attempt: lookup, connecting, TLS and negotiating
    std::function<bool()> Cancelled;    // polled every few milliseconds while connecting; may be empty
    std::function<void()> PumpEvents;   // run between the polls (a window's events); may be empty
    // The certificates (PEM) that a TLS server's certificate must chain to; empty: the system's.
    std::string CaFile;
    LookupFunction Lookup = ::getaddrinfo;  // tests put a lookup that hangs here
};

// The words for an open that did not succeed, naming where (HOST:PORT) and the limit in ms.
std::string NetOpenMessage(NetOpen result, const std::string& where, int limitMs, const std::string& detail);

int64_t NetNowMs();
int NetRemainingMs(int64_t deadline);
// Runs the window's events, then asks whether the user cancelled.
bool NetCancelledNow(const NetConnectOptions& options);

// Looks name's host up and connects to the first address that takes the connection, by
// deadline. On Ok fd is a connected, non-blocking socket; otherwise message says why.
NetOpen ConnectSocket(const PortName& name, const NetConnectOptions& options, int64_t deadline, int& fd,
                      std::string& message);

}  // namespace qm54
