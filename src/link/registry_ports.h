// The serial ports of a Windows machine as its registry shows them: the names from the serial
// device map, without modems and internal PCI devices, each labelled when it is one of the two
// programming cables. The registry is read through RegistryReader so that tests serve a fake one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qm54 {

// Read-only access to the local-machine hive; key paths such as "HARDWARE\DEVICEMAP\SERIALCOMM",
// texts in UTF-8. A key that does not open gives empty lists; a value that is missing or not a
// string gives nothing.
class RegistryReader {
public:
    virtual ~RegistryReader() = default;
    virtual std::vector<std::string> SubKeys(const std::string& key) const = 0;
    virtual std::vector<std::string> ValueNames(const std::string& key) const = 0;
    virtual std::optional<std::string> StringValue(const std::string& key, const std::string& name) const = 0;
};

// Entries "COM1", "COM4   (LXC-31)", "COM7   (LXC-33)" in numeric order. A port is listed when its
// device-map value is named "COM..." or "\Device\..." without "modem" in any letter case, its data
// is "COM" and a number, no PCI device's friendly name carries it in brackets ("(COM3)") and no
// modem names it as its PORTNAME. "(LXC-31)" marks a port of the USB modem-class driver
// ("\Device\USBSER..."), "(LXC-33)" a port of the FTDI driver ("\Device\VCP...") that
// ListFtdiCablePorts names. Never fails: what cannot be read contributes nothing.
std::vector<std::string> ListRegistryComPorts(const RegistryReader& registry);

// The ports of connected FTDI cables whose friendly name carries the model "LXC-33", as the
// friendly name gives the port after the model: "LXC-33 (COM5)" gives "COM5".
std::vector<std::string> ListFtdiCablePorts(const RegistryReader& registry);

// The running system's registry (Windows only: registry_win32.cpp).
const RegistryReader& LocalMachineRegistry();

}  // namespace qm54
