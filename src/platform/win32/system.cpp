// The environment, folders, time, console and instance guard on Windows.
#include "platform/platform.h"
#include "platform/win32/wide.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

namespace qm54::platform {

using win32::Narrow;
using win32::Wide;

namespace {

std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && !IsSeparator(folder.back())) folder += '\\';
    return folder;
}

// %LOCALAPPDATA%, else the same under the profile.
std::string LocalAppData()
{
    std::string base = Environment("LOCALAPPDATA");
    if (base.empty() && !HomeFolder().empty()) base = WithSeparator(HomeFolder()) + "AppData\\Local";
    return WithSeparator(base);
}

}  // namespace

std::string Environment(const char* name)
{
    const std::wstring wideName = Wide(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    value.resize(n < size ? n : 0);
    return Narrow(value);
}

std::string ExecutableFolder()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::string exe = Narrow(buffer);
    const auto at = exe.find_last_of("/\\");
    return at == std::string::npos ? std::string() : exe.substr(0, at);
}

std::string ConfigBase()
{
    std::string base = Environment("APPDATA");
    if (base.empty() && !HomeFolder().empty()) base = WithSeparator(HomeFolder()) + "AppData\\Roaming";
    return base;
}

std::string DataBase() { return LocalAppData(); }
std::string StateBase() { return LocalAppData(); }
std::string HomeFolder() { return Environment("USERPROFILE"); }

std::string RuntimeFolder()
{
    wchar_t buffer[MAX_PATH + 2];
    const DWORD n = GetTempPathW(static_cast<DWORD>(std::size(buffer)), buffer);
    std::string folder = n > 0 && n < std::size(buffer) ? Narrow(std::wstring(buffer, n)) : std::string(".");
    while (folder.size() > 3 && IsSeparator(folder.back())) folder.pop_back();
    return folder;
}

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count != argc) {
        if (wide != nullptr) LocalFree(wide);
        return {argv, argv + argc};
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

void UseUtf8Console()
{
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::tm LocalTime(std::time_t t)
{
    std::tm local{};
    localtime_s(&local, &t);
    return local;
}

std::tm UtcTime(std::time_t t)
{
    std::tm utc{};
    gmtime_s(&utc, &t);
    return utc;
}

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

namespace {
void (*gPreviousInterrupt)(int) = SIG_DFL;
}

// The C library turns the console's Ctrl+C into SIGINT.
void CatchInterrupt(void (*handler)(int)) { gPreviousInterrupt = std::signal(SIGINT, handler); }

void ReleaseInterrupt() { std::signal(SIGINT, gPreviousInterrupt == SIG_ERR ? SIG_DFL : gPreviousInterrupt); }

bool SetInputEcho(bool on)
{
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return false;
    mode = on ? (mode | ENABLE_ECHO_INPUT) : (mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    SetConsoleMode(input, mode);
    return true;
}

InstanceGuard::~InstanceGuard()
{
    if (handle_ != 0) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // the last close frees the name
}

bool InstanceGuard::Acquire(const std::string& folder)
{
    if (handle_ != 0) return true;
    // One name per folder, in the user's session: a hash keeps it short and free of separators.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
    wchar_t name[64];
    swprintf(name, std::size(name), L"Local\\QM54Win-%016llx", static_cast<unsigned long long>(hash));
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (mutex == nullptr) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(mutex);
    return true;
}

}  // namespace qm54::platform
