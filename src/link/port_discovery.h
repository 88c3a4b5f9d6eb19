// The serial ports a user may choose for the repeater's cable, read afresh each time: from sysfs
// (port_discovery.cpp), on Windows from the registry (port_discovery_win32.cpp).
#pragma once

#include "link/port_entry.h"

#include <string>
#include <vector>

namespace qm54 {

// Entries "ttyUSB0", "ttyACM0", "ttyS0": first every ttyUSB, then every ttyACM, then every ttyS,
// each kind in numeric order (ttyUSB2 before ttyUSB10). Two cables are labelled after three blanks:
// "(LXC-31)" on a USB modem-class (CDC ACM) port, "(LXC-33)" on an FTDI port whose USB product
// string contains "LXC-33". Left out: modems (a mobile-broadband serial driver, or "modem" in the
// USB interface or product string), ttyS ports with no UART behind them (type 0) and names or
// entries that cannot be read. Never fails: an unreadable tree gives an empty list.
// sysfsRoot lets tests point the walk at a fixture tree.
// On Windows the list is ListRegistryComPorts of the local machine's registry (registry_ports.h),
// and sysfsRoot is not used.
std::vector<std::string> ListComPorts(const std::string& sysfsRoot = "/sys");

// The device path of a port name: "/dev/" before a bare name; a path is kept as it is. On Windows
// the name itself ("COM3"): the driver opens it as "\\.\COM3".
std::string PortDevicePath(const std::string& name);

// The port the window opens until one is chosen: /dev/ttyUSB0, on Windows COM1.
std::string DefaultPortDevice();

}  // namespace qm54
