// The byte stream under a network port: a connected non-blocking socket, read and written as it
// is or through TLS. With TLS the server's certificate must chain to the trusted CA and be made
// out for the host the user named (a name, or an IP address); otherwise the handshake is refused.
#pragma once

#include "link/net_connect.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ssl_st;
struct ssl_ctx_st;

namespace qm54 {

enum class IoStatus {
    Done,        // count bytes were moved (more than none)
    WouldBlock,  // nothing to move now
    Closed,      // the server closed the connection
    Failed,      // the connection failed; why says how
};

class NetStream {
public:
    NetStream() = default;
    ~NetStream();
    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // Takes over a connected socket (closing any before it) and makes it non-blocking.
    void Attach(int fd);
    void Close();
    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Runs the TLS handshake by deadline, checking the certificate against options.CaFile and
    // host. On failure message says why (TlsRefused, TimedOut, Closed or Cancelled).
    NetOpen StartTls(const std::string& host, const std::string& where, const NetConnectOptions& options,
                     int64_t deadline, std::string& message);

    IoStatus Read(uint8_t* buffer, size_t size, size_t& count, std::string& why);
    IoStatus Write(const uint8_t* data, size_t size, size_t& count, std::string& why);
    // Waits up to ms for the stream to move again (readable, or writable when TLS asked for it).
    // Returns at once when decrypted bytes are already waiting.
    void Wait(int ms);
    void WaitWritable(int ms);

private:
    IoStatus TlsStatus(int returned, std::string& why);

    int fd_ = -1;
    ssl_ctx_st* context_ = nullptr;
    ssl_st* ssl_ = nullptr;
    bool wantWrite_ = false;
};

}  // namespace qm54
