// What differs between the systems the core runs on, behind one small interface: files, folders,
// local time, the terminal, the single-instance guard. platform/posix/ implements it on POSIX,
// platform/win32/ on Windows; the build takes one of the two, and nothing above this folder calls
// the system's file, folder, time or process functions itself. Paths are UTF-8 strings
// everywhere; the Win32 side widens them at its calls, so that a file under C:\Users\Zoë\ opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm54::platform {

// --- Files ---------------------------------------------------------------------------------

enum class PathKind { Missing, Regular, Folder, Other };

// What path names, following links (Other: a device, a pipe, a socket).
PathKind KindOf(const std::string& path);
// Whether path itself is a symbolic link (on Windows any reparse point), not followed.
bool IsLink(const std::string& path);

struct FileOutcome {
    bool Ok = false;
    std::string Reason;  // the system's reason for a failure, empty on success
};

// The points between the steps of ReplaceFileContents, in order.
enum class ReplaceStep {
    TempCreated,   // the temporary file exists, nothing written yet
    TempWritten,   // all bytes written, not yet flushed
    TempSynced,    // flushed and closed, not yet renamed
    Renamed,       // the new file is in place
};

// Replaces the file at path by data through a new temporary file in the same folder, flushed to
// the disk and renamed over the old one, so that a failure at any step leaves the old file
// whole. A link at path is followed (its target is replaced, the link stays); an existing file
// keeps its permissions; a read-only file or a folder is refused. step (may be empty) is called
// between the steps.
FileOutcome ReplaceFileContents(const std::string& path, const uint8_t* data, size_t size,
                        const std::function<void(ReplaceStep)>& step);

struct HeadRead {
    bool Ok = false;
    std::string Data;    // at most the requested count
    std::string Reason;  // the system's reason for a failure, empty on success
};

// Up to maxBytes from the start of the regular file at path; a folder, a device or a pipe is
// refused without waiting on it.
HeadRead ReadHead(const std::string& path, size_t maxBytes);

// Marks the file read-only for everyone (a save then refuses it).
bool MakeReadOnly(const std::string& path);

// Creates the one folder path (its parent must exist); true when it is a folder afterwards.
bool MakeFolder(const std::string& path);
// Whether files may be created in folder by this process.
bool IsWritableFolder(const std::string& folder);
// Whether c separates the folders of a path ('/' everywhere, '\' on Windows too).
bool IsSeparator(char c);
// Where the last separator of path stands, std::string_view::npos when it has none.
size_t LastSeparator(std::string_view path);

// The standard library's path of a UTF-8 path and back, for std::filesystem calls.
std::filesystem::path FsPath(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

// --- Folders and the environment -----------------------------------------------------------

// An environment variable as UTF-8, empty when unset.
std::string Environment(const char* name);
// The folder of the running executable, without a trailing separator; empty when unknown.
std::string ExecutableFolder();

// The per-user bases the program's own folders go under, without "qm54win": settings
// ($XDG_CONFIG_HOME, on Windows %APPDATA%), data such as backups ($XDG_DATA_HOME, on Windows
// %LOCALAPPDATA%), state such as traces ($XDG_STATE_HOME, on Windows %LOCALAPPDATA%). Each ends in
// a separator; empty when the system names none (Config only: the caller has its fallback).
std::string ConfigBase();
std::string DataBase();
std::string StateBase();
// The user's home folder ($HOME, on Windows %USERPROFILE%), empty when unset.
std::string HomeFolder();
// Where the single-instance guard keeps its lock ($XDG_RUNTIME_DIR, else $TMPDIR, else /tmp; on
// Windows the temporary folder).
std::string RuntimeFolder();

int ProcessId();

// The command line as UTF-8 (on Windows read from the wide command line, since argv holds the
// code page's bytes there).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Lets the console show the program's UTF-8 output as such, and writes standard output as its
// bytes, with no carriage return put before each line end, so that a report or CSV written to a
// file is the same file on both systems (Windows); nothing on POSIX.
void UseUtf8Console();

// --- Time and the terminal -----------------------------------------------------------------

std::tm LocalTime(std::time_t t);
std::tm UtcTime(std::time_t t);

bool IsTerminal(std::FILE* stream);
// From CatchInterrupt to ReleaseInterrupt, Ctrl+C calls handler (with SIGINT) instead of ending
// the program; ReleaseInterrupt gives back the handling there was before.
void CatchInterrupt(void (*handler)(int));
void ReleaseInterrupt();
// Turns the echo of typed characters on standard input off or on; false when it is no terminal.
bool SetInputEcho(bool on);

// --- The single-instance guard -------------------------------------------------------------

// Held for the life of the object: on POSIX an exclusive flock on folder/QM54Win.lock, on Windows
// a named mutex of the session for folder. A second holder, in this process or another, is
// refused at once.
class InstanceGuard {
public:
    InstanceGuard() = default;
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True when this process now holds the guard for folder. A guard that cannot be made at all
    // does not stop the program (no guard is better than no program).
    bool Acquire(const std::string& folder);
    bool Held() const { return handle_ != 0; }

private:
    intptr_t handle_ = 0;  // a file descriptor + 1, or a mutex handle; 0 when not held
};

}  // namespace qm54::platform
