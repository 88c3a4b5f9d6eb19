#include "link/net_port.h"

namespace qm54 {

namespace {

std::string Seconds(int ms)
{
    const int tenths = (ms + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

}  // namespace

std::string NetOpenMessage(NetOpen result, const std::string& where, int limitMs, const std::string& detail)
{
    switch (result) {
    case NetOpen::Ok: return {};
    case NetOpen::NoSuchHost: return "The name of " + where + " does not resolve (" + detail + ").";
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
    case NetOpen::Cancelled: return "Connecting to " + where + " was cancelled.";
    case NetOpen::Failed: return "Cannot connect to " + where + ": " + detail + ".";
    }
    return {};
}

}  // namespace qm54
