// The file calls on Windows: the W functions on widened UTF-8 paths.
#include "platform/platform.h"
#include "platform/win32/wide.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

namespace qm54::platform {

using win32::Narrow;
using win32::Wide;

namespace {

FileOutcome Failure(DWORD code) { return {false, win32::SystemReason(code)}; }
// Windows has no code of its own for these two; the C library's texts say it as on POSIX.
FileOutcome CFailure(int err) { return {false, std::strerror(err)}; }

// A handle to what path names, links followed, for its attributes only.
HANDLE OpenForAttributes(const std::string& path)
{
    return CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

PathKind KindOfHandle(HANDLE h)
{
    if (GetFileType(h) != FILE_TYPE_DISK) return PathKind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) return PathKind::Other;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::Regular;
}

// The file a save replaces: the final target of a link, else path itself.
std::string ResolveTarget(const std::string& path)
{
    if (!IsLink(path)) return path;
    HANDLE h = OpenForAttributes(path);
    if (h == INVALID_HANDLE_VALUE) return path;  // a dangling link: the move replaces the link itself
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleW(h, buffer, static_cast<DWORD>(std::size(buffer)), FILE_NAME_NORMALIZED);
    CloseHandle(h);
    if (n == 0 || n >= std::size(buffer)) return path;
    std::wstring target(buffer, n);
    if (target.rfind(L"\\\\?\\UNC\\", 0) == 0)
        target = L"\\\\" + target.substr(8);
    else if (target.rfind(L"\\\\?\\", 0) == 0)
        target = target.substr(4);
    return Narrow(target);
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

bool WriteAll(HANDLE h, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(h, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// Creates a new temporary file beside target, unique to this process.
HANDLE CreateTemp(const std::string& target, std::string& tempPath)
{
    static unsigned counter = 0;
    const auto at = LastSeparator(target);
    const std::string folder = at == std::string::npos ? std::string() : target.substr(0, at + 1);
    const std::string base = at == std::string::npos ? target : target.substr(at + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "." + base + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
        HANDLE h = CreateFileW(Wide(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

PathKind KindOf(const std::string& path)
{
    if (path.empty()) return PathKind::Missing;
    HANDLE h = OpenForAttributes(path);
    if (h == INVALID_HANDLE_VALUE) {
        // A device (COM1) may refuse to open while another program holds it; it still exists.
        const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
        return attributes == INVALID_FILE_ATTRIBUTES ? PathKind::Missing : PathKind::Other;
    }
    const PathKind kind = KindOfHandle(h);
    CloseHandle(h);
    return kind;
}

bool IsLink(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

FileOutcome ReplaceFileContents(const std::string& path, const uint8_t* data, size_t size,
                        const std::function<void(ReplaceStep)>& step)
{
    auto at = [&](ReplaceStep s) {
        if (step) step(s);
    };
    if (path.empty()) return Failure(ERROR_PATH_NOT_FOUND);
    const std::string target = ResolveTarget(path);
    const std::wstring wideTarget = Wide(target);

    // An existing file must be writable by us, as when it is opened for writing in place: a
    // read-only file is refused rather than silently replaced.
    const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return CFailure(EISDIR);
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Failure(ERROR_ACCESS_DENIED);
        HANDLE probe = CreateFileW(wideTarget.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) return Failure(GetLastError());
        const bool disk = GetFileType(probe) == FILE_TYPE_DISK;
        CloseHandle(probe);
        if (!disk) return CFailure(EINVAL);
    }

    std::string tempPath;
    HANDLE h = CreateTemp(target, tempPath);
    if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError());
    const std::wstring wideTemp = Wide(tempPath);
    at(ReplaceStep::TempCreated);

    auto abandon = [&](DWORD code) {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        DeleteFileW(wideTemp.c_str());
        return Failure(code);
    };
    if (!WriteAll(h, data, size)) return abandon(GetLastError());
    at(ReplaceStep::TempWritten);
    if (!FlushFileBuffers(h)) return abandon(GetLastError());
    const BOOL closed = CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    if (!closed) return abandon(GetLastError());
    at(ReplaceStep::TempSynced);

    // Write-through: the move is on the disk before it returns.
    if (!MoveFileExW(wideTemp.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return abandon(GetLastError());
    at(ReplaceStep::Renamed);
    return {true, std::string()};
}

HeadRead ReadHead(const std::string& path, size_t maxBytes)
{
    HeadRead result;
    auto fail = [&](DWORD code) {
        result.Ok = false;
        result.Data.clear();
        result.Reason = win32::SystemReason(code);
        return result;
    };
    // Backup semantics let a folder open, so that it is refused below with its own reason; a
    // device or a pipe is refused by its type before anything is read from it.
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
    const PathKind kind = KindOfHandle(h);
    if (kind != PathKind::Regular) {
        CloseHandle(h);
        result.Data.clear();
        result.Reason = std::strerror(kind == PathKind::Folder ? EISDIR : EINVAL);
        return result;
    }
    result.Data.resize(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        const size_t left = maxBytes - got;
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!ReadFile(h, result.Data.data() + got, chunk, &n, nullptr)) {
            const DWORD code = GetLastError();
            CloseHandle(h);
            return fail(code);
        }
        if (n == 0) break;
        got += n;
    }
    CloseHandle(h);
    result.Data.resize(got);
    result.Ok = true;
    return result;
}

bool MakeReadOnly(const std::string& path)
{
    const std::wstring wide = Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return SetFileAttributesW(wide.c_str(), (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_READONLY) != 0;
}

bool MakeFolder(const std::string& path)
{
    if (!CreateDirectoryW(Wide(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        // A drive ("C:") or a share cannot be created; it may well exist.
        return KindOf(path) == PathKind::Folder;
    }
    return KindOf(path) == PathKind::Folder;
}

bool IsWritableFolder(const std::string& folder)
{
    if (folder.empty() || KindOf(folder) != PathKind::Folder) return false;
    // Windows' permissions are not told by the attributes: a probe file that goes when closed.
    std::string probe = folder;
    if (!IsSeparator(probe.back())) probe += '\\';
    probe += ".qm54-write-probe-" + std::to_string(GetCurrentProcessId());
    HANDLE h = CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace qm54::platform
