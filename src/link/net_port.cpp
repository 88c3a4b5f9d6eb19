#include "link/net_port.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <netinet/tcp.h>

namespace qm54 {

namespace {

namespace cp = telnet::comport;

constexpr int kPollSliceMs = 20;
constexpr size_t kReadChunk = 4096;
// Received data waiting for the exchange is held up to this size; beyond it the connection is
// left unread until the exchange takes some (a flooding server cannot grow memory).
constexpr size_t kRxLimit = 64 * 1024;
constexpr uint32_t kBaud = 9600;
// A round trip this long or longer makes a purge wait for the line to be quiet.
constexpr int64_t kSlowPathMs = 20;
constexpr int64_t kReplyMs = 150;  // the longest reply, 92 bytes with its echo, at 9600 baud, and some
constexpr uint8_t kDataBits = 8;

}  // namespace

TCNetPort::~TCNetPort() { Close(); }

void TCNetPort::Close() { stream_.Close(); }

NetOpen TCNetPort::OpenFailed(NetOpen result, const std::string& message)
{
    Close();
    openMessage_ = message;
    Fail("Port Open Error", message);
    return result;
}

void TCNetPort::Adopt(int fd, PortKind kind)
{
    Reset(kind);
    stream_.Attach(fd);
}

void TCNetPort::Reset(PortKind kind)
{
    Close();
    telnet_ = kind == PortKind::Rfc2217;
    closed_ = false;
    answerMs_ = 0;
    errorText_.clear();
    reason_.clear();
    openMessage_.clear();
    decoder_ = telnet::Decoder{};
    options_ = telnet::Options{true};
    rx_.clear();
    rxStart_ = 0;
    std::fill(std::begin(confirmed_), std::end(confirmed_), -1);
}

NetOpen TCNetPort::Open(const PortName& name, const NetConnectOptions& options)
{
    Reset(name.Kind);
    where_ = HostAndPort(name);
    const int64_t deadline = NetNowMs() + options.LimitMs;
    int fd = -1;
    std::string message;
    NetOpen result = ConnectSocket(name, options, deadline, fd, message);
    if (result != NetOpen::Ok) return OpenFailed(result, message);
    stream_.Attach(fd);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // single bytes go out at once
    if (name.Tls) {
        result = stream_.StartTls(name.Host, where_, options, deadline, message);
        if (result != NetOpen::Ok) return OpenFailed(result, message);
    }
    if (!telnet_) return NetOpen::Ok;
    return Negotiate(options, deadline);
}

NetOpen TCNetPort::Negotiate(const NetConnectOptions& options, int64_t deadline)
{
    const int limitMs = options.LimitMs;
    int written = 0;
    if (!SendRaw(options_.Opening(), written))
        return OpenFailed(NetOpen::Closed, NetOpenMessage(NetOpen::Closed, where_, limitMs, ""));
    auto waitFor = [&](auto done) -> NetOpen {
        while (!done()) {
            const bool open = Pump();
            if (done()) break;  // a close right after the answer fails the first read instead
            if (!open) return NetOpen::Closed;
            if (NetRemainingMs(deadline) == 0) return NetOpen::TimedOut;
            if (NetCancelledNow(options)) return NetOpen::Cancelled;
            stream_.Wait(std::min(kPollSliceMs, NetRemainingMs(deadline)));
        }
        return NetOpen::Ok;
    };
    const int64_t asked = NetNowMs();
    NetOpen step = waitFor([&] { return options_.ComPort() != telnet::Options::Answer::Pending; });
    answerMs_ = NetNowMs() - asked;
    if (step == NetOpen::TimedOut) step = NetOpen::NotRfc2217;
    if (step == NetOpen::Ok && options_.ComPort() == telnet::Options::Answer::Refused) step = NetOpen::NegotiationRefused;
    if (step != NetOpen::Ok) return OpenFailed(step, NetOpenMessage(step, where_, limitMs, ""));

    const std::array<uint8_t, 4> baud{0, 0, kBaud >> 8, kBaud & 0xFF};
    std::vector<uint8_t> setup = telnet::ComPortCommand(cp::SetBaudRate, baud);
    for (auto [code, value] : {std::pair{cp::SetDataSize, kDataBits}, {cp::SetParity, cp::ParityNone},
                               {cp::SetStopSize, cp::StopBits2}, {cp::SetControl, cp::ControlNoFlow},
                               {cp::SetControl, cp::ControlDtrOn}, {cp::SetControl, cp::ControlRtsOn}}) {
        const auto command = telnet::ComPortCommand(code, std::span<const uint8_t>(&value, 1));
        setup.insert(setup.end(), command.begin(), command.end());
    }
    if (!SendRaw(setup, written)) return OpenFailed(NetOpen::Closed, NetOpenMessage(NetOpen::Closed, where_, limitMs, ""));
    const int64_t set = NetNowMs();
    step = waitFor([&] { return LineConfirmed(); });
    answerMs_ = std::max(answerMs_, NetNowMs() - set);
    if (step == NetOpen::TimedOut)
        return OpenFailed(NetOpen::LineRefused,
                          NetOpenMessage(NetOpen::LineRefused, where_, limitMs, "it did not confirm them"));
    if (step != NetOpen::Ok) return OpenFailed(step, NetOpenMessage(step, where_, limitMs, ""));
    const int64_t want[4] = {kBaud, kDataBits, cp::ParityNone, cp::StopBits2};
    for (int i = 0; i < 4; ++i)
        if (confirmed_[i + 1] != want[i]) {
            static const char* kNames[4] = {"baud rate", "data size", "parity", "stop size"};
            return OpenFailed(NetOpen::LineRefused,
                              NetOpenMessage(NetOpen::LineRefused, where_, limitMs,
                                             std::string("it answered ") + kNames[i] + " " +
                                                 std::to_string(confirmed_[i + 1])));
        }
    return NetOpen::Ok;
}

bool TCNetPort::LineConfirmed() const
{
    return std::all_of(std::begin(confirmed_) + 1, std::end(confirmed_), [](int64_t v) { return v >= 0; });
}

void TCNetPort::Take(const telnet::Command& command)
{
    std::vector<uint8_t> reply;
    if (command.Verb != telnet::Sb) {
        options_.Receive(command.Verb, command.Option, reply);
        int written = 0;
        if (!reply.empty()) SendRaw(reply, written);
        return;
    }
    if (command.Option != telnet::OptComPort || command.PayloadSize < 2) return;
    const uint8_t code = command.Payload[0];
    if (code == cp::ServerOffset + cp::SetBaudRate && command.PayloadSize >= 5) {
        confirmed_[cp::SetBaudRate] = (int64_t{command.Payload[1]} << 24) | (command.Payload[2] << 16) |
                                      (command.Payload[3] << 8) | command.Payload[4];
    } else if (code > cp::ServerOffset + cp::SetBaudRate && code <= cp::ServerOffset + cp::SetStopSize) {
        confirmed_[code - cp::ServerOffset] = command.Payload[1];
    }
    // Line and modem state notifications and flow-control notices carry nothing for the exchange.
}

void TCNetPort::Fail(const std::string& text, const std::string& reason)
{
    errorText_ = text;
    reason_ = reason;
}

bool TCNetPort::Pump()
{
    if (!stream_.IsOpen()) {
        Fail("Invalid Handle Error", std::strerror(EBADF));
        return false;
    }
    if (closed_) return false;
    std::array<uint8_t, kReadChunk> chunk{};
    std::vector<telnet::Command> commands;
    while (rx_.size() - rxStart_ < kRxLimit) {
        size_t n = 0;
        std::string reason;
        const IoStatus status = stream_.Read(chunk.data(), chunk.size(), n, reason);
        if (status == IoStatus::WouldBlock) break;
        if (status != IoStatus::Done) {
            closed_ = true;
            if (telnet_ && decoder_.InsideCommand()) reason += ", in the middle of a telnet command";
            Fail("ReadFile Error", reason);
            return false;
        }
        // Acknowledged at once: a server that holds back small segments until the last one is
        // acknowledged (Nagle) would otherwise wait for the delayed acknowledgement at every reply.
        const int on = 1;
        ::setsockopt(stream_.Fd(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        const std::span<const uint8_t> got(chunk.data(), n);
        if (!telnet_) {
            rx_.insert(rx_.end(), got.begin(), got.end());
            continue;
        }
        commands.clear();
        decoder_.Feed(got, rx_, commands);
        for (const telnet::Command& c : commands) Take(c);
        if (closed_) return false;
    }
    return true;
}

bool TCNetPort::SendRaw(const std::vector<uint8_t>& bytes, int& written)
{
    written = 0;
    const int64_t stallLimit = writeStallMs_;
    int64_t lastProgress = NetNowMs();
    while (static_cast<size_t>(written) < bytes.size()) {
        size_t n = 0;
        std::string reason;
        const IoStatus status = stream_.Write(bytes.data() + written, bytes.size() - written, n, reason);
        if (status == IoStatus::Done) {
            written += static_cast<int>(n);
            lastProgress = NetNowMs();
            continue;
        }
        if (status == IoStatus::WouldBlock) {
            if (NetNowMs() - lastProgress >= stallLimit) {
                Fail("WriteFile Error [" + std::to_string(written) + "]", std::strerror(ETIMEDOUT));
                return false;
            }
            stream_.WaitWritable(kPollSliceMs);
            continue;
        }
        closed_ = true;
        Fail("WriteFile Error [" + std::to_string(written) + "]", reason);
        return false;
    }
    return true;
}

int TCNetPort::Send(const uint8_t* data, size_t count)
{
    if (!stream_.IsOpen()) {
        Fail("Invalid Handle Error", std::strerror(EBADF));
        return 1;
    }
    if (closed_) {
        errorText_ = "WriteFile Error [0]";
        return 1;
    }
    std::vector<uint8_t> out;
    const std::span<const uint8_t> bytes(data, count);
    if (telnet_) telnet::AppendEscaped(bytes, out);
    else out.assign(bytes.begin(), bytes.end());
    int written = 0;
    return SendRaw(out, written) ? 0 : 1;
}

int TCNetPort::InQueue()
{
    const bool open = Pump();
    const size_t waiting = rx_.size() - rxStart_;
    if (!open && waiting == 0) return -1;
    return static_cast<int>(waiting);
}

int TCNetPort::ReadAvail(size_t max, uint8_t* buffer, size_t& got)
{
    got = 0;
    const bool open = Pump();
    const size_t waiting = rx_.size() - rxStart_;
    if (!open && waiting == 0) return 1;
    got = std::min(max, waiting);
    std::copy_n(rx_.begin() + static_cast<std::ptrdiff_t>(rxStart_), got, buffer);
    rxStart_ += got;
    if (rxStart_ == rx_.size()) {
        rx_.clear();
        rxStart_ = 0;
    }
    return 0;
}

int64_t TCNetPort::RoundTripMs() const
{
    tcp_info info{};
    socklen_t len = sizeof info;
    const int64_t kernel = ::getsockopt(stream_.Fd(), IPPROTO_TCP, TCP_INFO, &info, &len) == 0 ? info.tcpi_rtt / 1000 : 0;
    return std::max(answerMs_, kernel);
}

// On a slow path the answer to a request that timed out may still be on its way; a retry must not
// take it for its own. Whatever the repeater sends for a request made before the purge arrives
// within a round trip and the length of a reply, so on a path slower than a few milliseconds the
// purge drops what comes for that long.
void TCNetPort::PurgeRx()
{
    static_cast<void>(Pump());
    rx_.clear();
    rxStart_ = 0;
    const int64_t roundTrip = stream_.IsOpen() && !closed_ ? RoundTripMs() : 0;
    if (roundTrip >= kSlowPathMs) {
        const int64_t until = NetNowMs() + roundTrip + kReplyMs;
        while (NetNowMs() < until) {
            stream_.Wait(static_cast<int>(std::min<int64_t>(kPollSliceMs, std::max<int64_t>(0, until - NetNowMs()))));
            if (!Pump()) break;
            rx_.clear();
            rxStart_ = 0;
        }
    }
    if (!telnet_ || closed_ || !stream_.IsOpen()) return;
    const uint8_t what = cp::PurgeReceive;
    int written = 0;
    static_cast<void>(SendRaw(telnet::ComPortCommand(cp::PurgeData, std::span<const uint8_t>(&what, 1)), written));
}

// Send returns only when every byte is with the connection, so nothing waits here to be purged;
// a purge of the server's transmit queue could only cut bytes that the exchange has just sent.
void TCNetPort::PurgeTx() {}

void TCNetPort::WaitReadable(int ms)
{
    if (!stream_.IsOpen() || closed_ || rx_.size() > rxStart_) return;
    stream_.Wait(ms);
}

}  // namespace qm54
