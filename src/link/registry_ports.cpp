#include "link/registry_ports.h"

#include "link/port_entry.h"

#include <algorithm>
#include <charconv>

namespace qm54 {

namespace {

constexpr const char* kDeviceMap = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr const char* kEnum = "SYSTEM\\CurrentControlSet\\Enum\\";

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A device-map value names a port when it begins with "COM" or "\Device\" and has more after it.
bool IsPortValueName(const std::string& name)
{
    if (Contains(Upper(name), "MODEM")) return false;
    for (const std::string prefix : {"COM", "\\Device\\"})
        if (name.size() > prefix.size() && StartsWith(name, prefix)) return true;
    return false;
}

// The number of "COM12": the digits after "COM", nothing else.
std::optional<unsigned> PortNumber(const std::string& port)
{
    if (port.size() <= 3 || !StartsWith(port, "COM")) return std::nullopt;
    unsigned n = 0;
    const char* last = port.data() + port.size();
    auto [end, ec] = std::from_chars(port.data() + 3, last, n);
    if (ec != std::errc() || end != last) return std::nullopt;
    return n;
}

// Every instance two levels below an enumeration key (device, then instance), with one of its values.
template <typename Visit>
void ForEachInstanceValue(const RegistryReader& registry, const std::string& bus, const std::string& valueName,
                          Visit visit)
{
    const std::string busKey = kEnum + bus;
    for (const std::string& device : registry.SubKeys(busKey)) {
        const std::string deviceKey = busKey + "\\" + device;
        for (const std::string& instance : registry.SubKeys(deviceKey))
            if (auto value = registry.StringValue(deviceKey + "\\" + instance, valueName)) visit(*value);
    }
}

// The ports that internal PCI devices (by "(COMn)" in their friendly names) and modems use.
bool IsInternalOrModem(const RegistryReader& registry, const std::string& port)
{
    bool found = false;
    ForEachInstanceValue(registry, "PCI", "FriendlyName",
                         [&](const std::string& name) { found = found || Contains(name, "(" + port + ")"); });
    ForEachInstanceValue(registry, "WDM_MODEM", "PORTNAME",
                         [&](const std::string& name) { found = found || name == port; });
    return found;
}

struct Port {
    unsigned Number;
    std::string Name;
    std::string Entry;
};

}  // namespace

std::vector<std::string> ListFtdiCablePorts(const RegistryReader& registry)
{
    std::vector<std::string> ports;
    const std::string busKey = std::string(kEnum) + "FTDIBUS";
    const std::string model = kLxc33Model;
    for (const std::string& device : registry.SubKeys(busKey)) {
        const auto friendly = registry.StringValue(busKey + "\\" + device + "\\0000", "FriendlyName");
        if (!friendly) continue;
        const size_t at = friendly->find(model);
        // The model, a blank and "(" come before the port; ")" closes the name.
        const size_t first = at + model.size() + 2;
        if (at == std::string::npos || first + 1 >= friendly->size()) continue;
        ports.push_back(friendly->substr(first, friendly->size() - 1 - first));
    }
    return ports;
}

std::vector<std::string> ListRegistryComPorts(const RegistryReader& registry)
{
    const std::vector<std::string> cables = ListFtdiCablePorts(registry);
    std::vector<Port> ports;
    for (const std::string& valueName : registry.ValueNames(kDeviceMap)) {
        if (!IsPortValueName(valueName)) continue;
        const auto port = registry.StringValue(kDeviceMap, valueName);
        if (!port) continue;
        const std::optional<unsigned> number = PortNumber(*port);
        if (!number || IsInternalOrModem(registry, *port)) continue;
        CableLabel label = CableLabel::None;
        if (Contains(valueName, "\\Device\\USBSER"))
            label = CableLabel::Lxc31;
        else if (Contains(valueName, "\\Device\\VCP") && std::find(cables.begin(), cables.end(), *port) != cables.end())
            label = CableLabel::Lxc33;
        ports.push_back({*number, *port, PortEntry(*port, label)});
    }
    std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) {
        return a.Number != b.Number ? a.Number < b.Number : Upper(a.Name) < Upper(b.Name);
    });
    std::vector<std::string> entries;
    for (Port& p : ports) entries.push_back(std::move(p.Entry));
    return entries;
}

}  // namespace qm54
