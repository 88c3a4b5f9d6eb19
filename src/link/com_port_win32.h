// What the Windows serial driver and the Windows port check share about a COM port: its device
// path, and the named mutex that marks it as held by a copy of this program. The system refuses a
// second open of a held port, except where the port is emulated without that rule; the mutex
// keeps a second copy off the port there too, before it can touch the line. Windows only.
#pragma once

#include <string>

namespace qm54 {

// "COM3" opens as "\\.\COM3", which every port number needs from COM10 on; a name that already
// carries the prefix is kept.
std::string ComDevicePath(const std::string& name);

// Takes the port's mark: its handle, or nullptr with the system error in error (a port held by
// another copy gives ERROR_SHARING_VIOLATION).
void* ClaimComPort(const std::string& name, int& error);
void ReleaseComPort(void* claim);

// Whether another copy of this program holds the port.
bool ComPortClaimed(const std::string& name);

}  // namespace qm54
