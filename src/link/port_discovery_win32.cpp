#include "link/port_discovery.h"

#include "link/registry_ports.h"

namespace qm54 {

std::vector<std::string> ListComPorts(const std::string&)
{
    return ListRegistryComPorts(LocalMachineRegistry());
}

std::string PortDevicePath(const std::string& name)
{
    return name;
}

std::string DefaultPortDevice()
{
    return "COM1";
}

}  // namespace qm54
