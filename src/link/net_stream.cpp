#include "link/net_stream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qm54 {

namespace {

constexpr int kPollSliceMs = 20;
const char* kServerClosed = "the server closed the connection";

bool IsIpAddress(const std::string& host)
{
    unsigned char address[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// The last error OpenSSL queued for this thread, in its words; the queue is emptied.
std::string TlsErrorText()
{
    const unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (code == 0) return {};
    const char* reason = ERR_reason_error_string(code);
    return reason != nullptr ? reason : "error " + std::to_string(code);
}

// OpenSSL writes to the socket with write(), which raises SIGPIPE on a connection the server has
// closed; the signal would end the program. While a TLS call runs, SIGPIPE is held back for this
// thread and one it raised is taken off again, so that the call reports the closed connection.
class HeldPipeSignal {
public:
    HeldPipeSignal()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        blocked_ = pthread_sigmask(SIG_BLOCK, &pipe_, &previous_) == 0;
    }
    ~HeldPipeSignal()
    {
        if (!blocked_) return;
        const int callError = errno;  // the TLS call's, read after this
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {}
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = callError;
    }
    HeldPipeSignal(const HeldPipeSignal&) = delete;
    HeldPipeSignal& operator=(const HeldPipeSignal&) = delete;

private:
    sigset_t pipe_{};
    sigset_t previous_{};
    bool wasPending_ = false;
    bool blocked_ = false;
};

}  // namespace

NetStream::~NetStream() { Close(); }

void NetStream::Attach(int fd)
{
    Close();
    fd_ = fd;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

void NetStream::Close()
{
    if (ssl_ != nullptr) SSL_free(ssl_);
    if (context_ != nullptr) SSL_CTX_free(context_);
    ssl_ = nullptr;
    context_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    wantWrite_ = false;
}

NetOpen NetStream::StartTls(const std::string& host, const std::string& where, const NetConnectOptions& options,
                            int64_t deadline, std::string& message)
{
    ERR_clear_error();
    context_ = SSL_CTX_new(TLS_client_method());
    if (context_ == nullptr) {
        message = NetOpenMessage(NetOpen::TlsRefused, where, 0, "TLS is not available (" + TlsErrorText() + ")");
        return NetOpen::TlsRefused;
    }
    SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    // A server that ends the connection without TLS's closing message has still closed it.
    SSL_CTX_set_options(context_, SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_mode(context_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    const bool trusted = options.CaFile.empty()
                             ? SSL_CTX_set_default_verify_paths(context_) == 1
                             : SSL_CTX_load_verify_locations(context_, options.CaFile.c_str(), nullptr) == 1;
    if (!trusted) {
        // OpenSSL names a file it cannot open only as "system lib"; the system's words say more.
        const std::string why = !options.CaFile.empty() && ::access(options.CaFile.c_str(), R_OK) != 0
                                    ? (ERR_clear_error(), std::string(std::strerror(errno)))
                                    : TlsErrorText();
        message = NetOpenMessage(NetOpen::TlsRefused, where, 0,
                                 options.CaFile.empty() ? "the system's trusted certificates cannot be read (" + why + ")"
                                                        : "the CA file " + options.CaFile + " cannot be read (" + why + ")");
        return NetOpen::TlsRefused;
    }
    ssl_ = SSL_new(context_);
    if (ssl_ == nullptr || SSL_set_fd(ssl_, fd_) != 1) {
        message = NetOpenMessage(NetOpen::TlsRefused, where, 0, "TLS is not available (" + TlsErrorText() + ")");
        return NetOpen::TlsRefused;
    }
    const bool ip = IsIpAddress(host);
    const bool named = ip ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str()) == 1
                          : SSL_set1_host(ssl_, host.c_str()) == 1 && SSL_set_tlsext_host_name(ssl_, host.c_str()) == 1;
    if (!named) {
        message = NetOpenMessage(NetOpen::TlsRefused, where, 0, "the name " + host + " cannot be checked");
        return NetOpen::TlsRefused;
    }
    for (;;) {
        ERR_clear_error();
        int done = 0;
        {
            const HeldPipeSignal held;
            done = SSL_connect(ssl_);
        }
        if (done == 1) return NetOpen::Ok;
        const int error = SSL_get_error(ssl_, done);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            const long verified = SSL_get_verify_result(ssl_);
            std::string why;
            if (verified == X509_V_ERR_HOSTNAME_MISMATCH || verified == X509_V_ERR_IP_ADDRESS_MISMATCH)
                why = "the certificate of " + where + " is not made out for " + host;
            else if (verified != X509_V_OK)
                why = "the certificate of " + where + " is not trusted (" + X509_verify_cert_error_string(verified) +
                      ")";
            else if (error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && ERR_peek_last_error() == 0))
                why = "the server at " + where + " closed the connection during the TLS handshake";
            else
                why = "the server at " + where + " does not speak TLS (" + TlsErrorText() + ")";
            ERR_clear_error();
            message = NetOpenMessage(NetOpen::TlsRefused, where, 0, why);
            return NetOpen::TlsRefused;
        }
        if (NetRemainingMs(deadline) == 0) {
            message = NetOpenMessage(NetOpen::TimedOut, where, options.LimitMs, "no TLS answer");
            return NetOpen::TimedOut;
        }
        if (NetCancelledNow(options)) {
            message = NetOpenMessage(NetOpen::Cancelled, where, 0, "");
            return NetOpen::Cancelled;
        }
        pollfd p{fd_, static_cast<short>(error == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
        ::poll(&p, 1, std::min(kPollSliceMs, NetRemainingMs(deadline)));
    }
}

IoStatus NetStream::TlsStatus(int returned, std::string& why)
{
    const int error = SSL_get_error(ssl_, returned);
    wantWrite_ = error == SSL_ERROR_WANT_WRITE;
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return IoStatus::WouldBlock;
    if (error == SSL_ERROR_ZERO_RETURN) {
        why = kServerClosed;
        return IoStatus::Closed;
    }
    if (error == SSL_ERROR_SYSCALL) {
        const int err = errno;
        ERR_clear_error();
        if (err == 0 || err == EPIPE || err == ECONNRESET) {
            why = kServerClosed;
            return IoStatus::Closed;
        }
        why = std::strerror(err);
        return IoStatus::Failed;
    }
    why = "TLS: " + TlsErrorText();
    return IoStatus::Failed;
}

IoStatus NetStream::Read(uint8_t* buffer, size_t size, size_t& count, std::string& why)
{
    count = 0;
    const size_t asked = std::min<size_t>(size, INT_MAX);
    if (ssl_ != nullptr) {
        ERR_clear_error();
        errno = 0;
        int n = 0;
        {
            const HeldPipeSignal held;
            n = SSL_read(ssl_, buffer, static_cast<int>(asked));
        }
        if (n > 0) {
            count = static_cast<size_t>(n);
            return IoStatus::Done;
        }
        return TlsStatus(n, why);
    }
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, asked, 0);
        if (n > 0) {
            count = static_cast<size_t>(n);
            return IoStatus::Done;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return IoStatus::WouldBlock;
        if (n == 0 || errno == ECONNRESET) {
            why = kServerClosed;
            return IoStatus::Closed;
        }
        why = std::strerror(errno);
        return IoStatus::Failed;
    }
}

IoStatus NetStream::Write(const uint8_t* data, size_t size, size_t& count, std::string& why)
{
    count = 0;
    const size_t offered = std::min<size_t>(size, INT_MAX);
    if (ssl_ != nullptr) {
        ERR_clear_error();
        errno = 0;
        int n = 0;
        {
            const HeldPipeSignal held;
            n = SSL_write(ssl_, data, static_cast<int>(offered));
        }
        if (n > 0) {
            count = static_cast<size_t>(n);
            return IoStatus::Done;
        }
        return TlsStatus(n, why);
    }
    for (;;) {
        const ssize_t n = ::send(fd_, data, offered, MSG_NOSIGNAL);
        if (n > 0) {
            count = static_cast<size_t>(n);
            return IoStatus::Done;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return IoStatus::WouldBlock;
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            why = kServerClosed;
            return IoStatus::Closed;
        }
        why = std::strerror(n < 0 ? errno : EIO);
        return IoStatus::Failed;
    }
}

void NetStream::Wait(int ms)
{
    if (fd_ < 0) return;
    if (ssl_ != nullptr && SSL_pending(ssl_) > 0) return;
    pollfd p{fd_, static_cast<short>(wantWrite_ ? POLLOUT : POLLIN), 0};
    ::poll(&p, 1, ms);
}

void NetStream::WaitWritable(int ms)
{
    if (fd_ < 0) return;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, ms);
}

}  // namespace qm54
