#include "link/com_port_win32.h"

#include "link/win32_text.h"

#include <windows.h>

namespace qm54 {

namespace {

constexpr const char* kDevicePrefix = "\\\\.\\";

// Mutex names are case-sensitive, port names are not; a backslash would name a namespace.
std::wstring ClaimName(const std::string& name)
{
    std::string key = ComDevicePath(name).substr(4);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '\\') c = '/';
    }
    return WideFromUtf8("Local\\QM54Win.port." + key);
}

}  // namespace

std::string ComDevicePath(const std::string& name)
{
    return name.rfind(kDevicePrefix, 0) == 0 ? name : kDevicePrefix + name;
}

void* ClaimComPort(const std::string& name, int& error)
{
    HANDLE mutex = CreateMutexW(nullptr, TRUE, ClaimName(name).c_str());
    error = static_cast<int>(GetLastError());
    if (mutex != nullptr && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        error = ERROR_SHARING_VIOLATION;
        return nullptr;
    }
    if (mutex != nullptr) error = 0;
    return mutex;
}

void ReleaseComPort(void* claim)
{
    if (claim == nullptr) return;
    ReleaseMutex(claim);
    CloseHandle(claim);
}

bool ComPortClaimed(const std::string& name)
{
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, ClaimName(name).c_str());
    if (mutex == nullptr) return false;
    CloseHandle(mutex);
    return true;
}

}  // namespace qm54
