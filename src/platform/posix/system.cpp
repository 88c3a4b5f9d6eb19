// The environment, folders, time, terminal and instance guard on POSIX.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace qm54::platform {

namespace {

// $variable when it is an absolute path, else $HOME/fallback, as the base-directory rules say.
std::string XdgBase(const char* variable, const char* fallback)
{
    std::string base = Environment(variable);
    if (base.empty() || base.front() != '/') base = Environment("HOME") + "/" + fallback;
    if (base.back() != '/') base += '/';
    return base;
}

}  // namespace

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string ExecutableFolder()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    const std::string exe(buffer, static_cast<size_t>(n));
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string ConfigBase() { return Environment("XDG_CONFIG_HOME"); }
std::string DataBase() { return XdgBase("XDG_DATA_HOME", ".local/share"); }
std::string StateBase() { return XdgBase("XDG_STATE_HOME", ".local/state"); }
std::string HomeFolder() { return Environment("HOME"); }

std::string RuntimeFolder()
{
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const std::string value = Environment(name);
        if (!value.empty()) return value;
    }
    return "/tmp";
}

int ProcessId() { return static_cast<int>(getpid()); }

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseUtf8Console() {}

std::tm LocalTime(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::tm UtcTime(std::time_t t)
{
    std::tm utc{};
    gmtime_r(&t, &utc);
    return utc;
}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

namespace {
struct sigaction gPreviousInterrupt;
}

void CatchInterrupt(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &gPreviousInterrupt);
}

void ReleaseInterrupt() { sigaction(SIGINT, &gPreviousInterrupt, nullptr); }

bool SetInputEcho(bool on)
{
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) != 0) return false;
    if (on)
        mode.c_lflag |= ECHO;
    else
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    return true;
}

InstanceGuard::~InstanceGuard()
{
    if (handle_ != 0) close(static_cast<int>(handle_ - 1));  // closing releases the flock
}

bool InstanceGuard::Acquire(const std::string& folder)
{
    if (handle_ != 0) return true;
    const std::string path = folder + "/QM54Win.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    handle_ = fd + 1;
    return true;
}

}  // namespace qm54::platform
