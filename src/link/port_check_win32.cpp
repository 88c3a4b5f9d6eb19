#include "link/port_check.h"

#include "link/com_port_win32.h"
#include "link/port_discovery.h"
#include "link/win32_text.h"

#include <windows.h>

namespace qm54 {

namespace {

bool IsMissing(int error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Held by another program: the system refuses the exclusive open, or (where the port is emulated
// without that rule) the port's claim is taken.
bool IsHeld(int error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

// Opens and closes the port as the driver would, for the error alone.
int TryOpen(const std::string& device)
{
    if (ComPortClaimed(device)) return ERROR_SHARING_VIOLATION;
    HANDLE handle = CreateFileW(WideFromUtf8(ComDevicePath(device)).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    CloseHandle(handle);
    return 0;
}

}  // namespace

// Windows shows neither the groups nor the processes behind a port: the facts are whether it
// exists, whether it opens, and which ports there are.
PortFacts GatherPortFacts(const std::string& device, int openError, const PortCheckRoots& roots)
{
    PortFacts facts;
    facts.Device = device;
    facts.OpenHere = openError == PortIsOpenHere;
    facts.OpenError = openError == PortIsOpenHere ? 0 : openError == 0 ? TryOpen(device) : openError;
    facts.Exists = !IsMissing(facts.OpenError);
    for (const std::string& entry : ListComPorts(roots.Sysfs)) facts.Ports.push_back(PortNameOfEntry(entry));
    return facts;
}

std::vector<std::string> DescribePortFacts(const PortFacts& f)
{
    std::vector<std::string> lines;
    if (!f.Exists) {
        lines = MissingPortLines(f);
    } else if (IsHeld(f.OpenError)) {
        lines.push_back(f.Device + " is held by another program.");
    } else if (f.OpenError != 0) {
        lines.push_back(f.Device + ": " + SystemMessage(static_cast<unsigned long>(f.OpenError)) + ".");
    } else if (f.OpenHere) {
        lines.push_back("Nothing on this computer holds the port: check the cable and that the repeater is switched on.");
    } else {
        lines.push_back("The port opens.");
    }
    return lines;
}

}  // namespace qm54
