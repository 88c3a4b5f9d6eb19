#include "link/rs_drv.h"

#include "link/com_port_win32.h"
#include "link/win32_text.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <windows.h>

namespace qm54 {

namespace {

int LastError()
{
    return static_cast<int>(GetLastError());
}

using Steady = std::chrono::steady_clock;

int MsLeft(Steady::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

TCRsDrv::~TCRsDrv()
{
    Close();
}

bool TCRsDrv::IsOpen() const
{
    return handle_ != nullptr;
}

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

std::string TCRsDrv::SystemReason() const
{
    return lastErrno_ == 0 ? std::string() : SystemMessage(static_cast<unsigned long>(lastErrno_));
}

// 8-bit binary line with the stored settings, no flow control of any kind, no error
// replacement, DTR and RTS raised.
bool TCRsDrv::ApplyLineState()
{
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    if (!GetCommState(handle_, &dcb)) {
        Fail("SetCommState Error", LastError());
        return false;
    }
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = baudRate_;
    dcb.ByteSize = byteSize_;
    dcb.Parity = static_cast<BYTE>(parity_ & 0xFF);
    dcb.StopBits = static_cast<BYTE>(stopBits_ & 0xFF);
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = FALSE;
    dcb.XonLim = 100;
    dcb.XoffLim = 100;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    if (!SetCommState(handle_, &dcb)) {
        Fail("SetCommState Error", LastError());
        return false;
    }
    // A port without modem lines (a redirected or virtual one) may refuse these; that is no fault.
    (void)EscapeCommFunction(handle_, SETDTR);
    (void)EscapeCommFunction(handle_, SETRTS);
    return true;
}

int TCRsDrv::Open(const std::string& path)
{
    Close();
    ClearError();
    portName_ = path;

    // Exclusive: the port's mark first, so that a second copy never touches a line in use, then
    // the device with no sharing. Overlapped only so that WaitReadable can wait for a byte with a
    // limit; every read and write still ends before its call returns.
    int claimError = 0;
    claim_ = ClaimComPort(path, claimError);
    if (claim_ == nullptr) {
        Fail("Port Open Error", claimError);
        return 1;
    }
    HANDLE handle = CreateFileW(WideFromUtf8(ComDevicePath(path)).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const int err = LastError();
        ReleaseComPort(claim_);
        claim_ = nullptr;
        Fail("Port Open Error", err);
        return 1;
    }
    handle_ = handle;
    event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    commEvents_ = true;

    const char* failure = nullptr;
    int err = 0;
    const COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};  // a read returns at once with what is queued
    if (event_ == nullptr) {
        failure = "Port Open Error";
    } else if (!SetupComm(handle_, inBufSize_, outBufSize_)) {
        failure = "SetupComm Error";
    } else {
        PurgeComm(handle_, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        if (!SetCommTimeouts(handle_, const_cast<COMMTIMEOUTS*>(&timeouts))) failure = "SetCommTimeouts Error";
    }
    if (failure != nullptr) {
        err = LastError();
        Close();
        Fail(failure, err);
        return 1;
    }

    bool ok = ApplyLineState();
    if (ok && settleMs_ > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs_));
        ok = ApplyLineState();
    }
    if (!ok) {
        const std::string text = errorText_;
        err = lastErrno_;
        Close();
        Fail(text, err);
        return 1;
    }
    (void)SetCommMask(handle_, EV_RXCHAR);  // without it WaitReadable waits its whole time
    return 0;
}

void TCRsDrv::Close()
{
    if (handle_ == nullptr) return;
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    if (GetCommState(handle_, &dcb)) {
        dcb.fDtrControl = DTR_CONTROL_DISABLE;
        (void)SetCommState(handle_, &dcb);
    }
    (void)EscapeCommFunction(handle_, CLRDTR);
    PurgeComm(handle_, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    CloseHandle(handle_);
    handle_ = nullptr;
    if (event_ != nullptr) CloseHandle(event_);
    event_ = nullptr;
    ReleaseComPort(claim_);
    claim_ = nullptr;
}

void TCRsDrv::PurgeRx()
{
    if (handle_ != nullptr) PurgeComm(handle_, PURGE_RXABORT | PURGE_RXCLEAR);
}

void TCRsDrv::PurgeTx()
{
    if (handle_ != nullptr) PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
}

// Writes one chunk. The write may take as long as its bytes need on the line, plus the stall
// limit; a write that has not ended by then is cancelled (a line held by flow control or a
// stuck adapter). Returns the number written; less than count means failure (error set).
int TCRsDrv::WriteChunk(const uint8_t* data, size_t count)
{
    OVERLAPPED ov{};
    ov.hEvent = event_;
    ResetEvent(event_);
    DWORD written = 0;
    if (WriteFile(handle_, data, static_cast<DWORD>(count), &written, &ov)) {
        if (written != count) Fail("WriteFile Error [" + std::to_string(written) + "]", ERROR_WRITE_FAULT);
        return static_cast<int>(written);
    }
    if (GetLastError() != ERROR_IO_PENDING) {
        Fail("WriteFile Error [0]", LastError());
        return 0;
    }
    const uint64_t lineMs = baudRate_ == 0 ? 0 : uint64_t{count} * 11 * 1000 / baudRate_;
    const uint64_t limit = lineMs + static_cast<uint64_t>(std::max(writeStallMs_, 0));
    const bool timedOut = WaitForSingleObject(event_, static_cast<DWORD>(std::min<uint64_t>(limit, MAXDWORD - 1))) != WAIT_OBJECT_0;
    if (timedOut) CancelIo(handle_);
    const bool ended = GetOverlappedResult(handle_, &ov, &written, TRUE) != FALSE;
    if (written == count) return static_cast<int>(written);
    Fail("WriteFile Error [" + std::to_string(written) + "]",
         timedOut ? ERROR_TIMEOUT : ended ? ERROR_WRITE_FAULT : LastError());
    return static_cast<int>(written);
}

int TCRsDrv::Send(const uint8_t* data, size_t count)
{
    ClearError();
    if (handle_ == nullptr) {
        Fail("Invalid Handle Error", ERROR_INVALID_HANDLE);
        return 1;
    }
    size_t done = 0;
    while (done < count) {
        const size_t chunk = std::min<size_t>(count - done, outBufSize_);
        if (static_cast<size_t>(WriteChunk(data + done, chunk)) != chunk) return 1;
        done += chunk;
    }
    return 0;
}

int TCRsDrv::InQueue()
{
    ClearError();
    if (handle_ == nullptr) {
        Fail("Invalid Handle Error", ERROR_INVALID_HANDLE);
        return -1;
    }
    DWORD errors = 0;
    COMSTAT status{};
    // Also clears a pending line error (framing, overrun), which would otherwise stop the port.
    if (!ClearCommError(handle_, &errors, &status)) {
        Fail("ClearCommError", LastError());
        return -1;
    }
    return static_cast<int>(std::min<DWORD>(status.cbInQue, 0x7FFFFFFF));
}

int TCRsDrv::ReadAvail(size_t max, uint8_t* buffer, size_t& got)
{
    got = 0;
    const int queued = InQueue();
    if (queued < 0) return 1;
    if (queued == 0 || max == 0) return 0;
    OVERLAPPED ov{};
    ov.hEvent = event_;
    ResetEvent(event_);
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(max, outBufSize_));
    // With the read time-outs of Open the read ends at once with what is queued.
    if (!ReadFile(handle_, buffer, want, &n, &ov)) {
        const int err = LastError();
        if (err != ERROR_IO_PENDING || !GetOverlappedResult(handle_, &ov, &n, TRUE)) {
            Fail("ReadFile Error", err != ERROR_IO_PENDING ? err : LastError());
            return 1;
        }
    }
    got = n;
    return 0;
}

bool TCRsDrv::BytesQueued()
{
    DWORD errors = 0;
    COMSTAT status{};
    return ClearCommError(handle_, &errors, &status) && status.cbInQue > 0;
}

// Waits for the port's received-character event for at most ms. False when the port cannot
// report it (some emulated ports end every such wait at once): then the caller waits by time.
bool TCRsDrv::WaitCommEventFor(int ms)
{
    OVERLAPPED ov{};
    ov.hEvent = event_;
    ResetEvent(event_);
    DWORD mask = 0;
    if (WaitCommEvent(handle_, &mask, &ov)) return (mask & EV_RXCHAR) != 0 || BytesQueued();
    if (GetLastError() != ERROR_IO_PENDING) return false;
    // A byte that arrived before the wait began may not signal it.
    const bool waited = !BytesQueued() && WaitForSingleObject(event_, static_cast<DWORD>(ms)) == WAIT_TIMEOUT;
    if (waited) CancelIo(handle_);
    DWORD ignored = 0;
    const bool ended = GetOverlappedResult(handle_, &ov, &ignored, TRUE) != FALSE;
    return waited || (ended && (mask & EV_RXCHAR) != 0) || BytesQueued();
}

void TCRsDrv::WaitReadable(int ms)
{
    if (handle_ == nullptr || ms <= 0 || BytesQueued()) return;
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(ms);
    if (commEvents_ && WaitCommEventFor(ms)) return;
    commEvents_ = false;
    // Checked every millisecond, sleeping between checks, until a byte is queued or the time is up.
    while (!BytesQueued() && MsLeft(deadline) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace qm54
