// What every platform says the same way about a port's findings.
#include "link/port_check.h"

namespace qm54 {

std::vector<std::string> MissingPortLines(const PortFacts& facts)
{
    std::string ports;
    for (const std::string& port : facts.Ports) ports += (ports.empty() ? "" : ", ") + port;
    return {facts.Device + " does not exist.",
            ports.empty() ? "No serial ports were found." : "Serial ports: " + ports + "."};
}

std::string PortDiagnosis(const std::string& device, int openError, const PortCheckRoots& roots)
{
    std::string text;
    for (const std::string& line : DescribePortFacts(GatherPortFacts(device, openError, roots)))
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace qm54
