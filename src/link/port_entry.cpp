#include "link/port_entry.h"

namespace qm54 {

namespace {

constexpr const char* kLabelGap = "   ";

}  // namespace

std::string PortEntry(const std::string& name, CableLabel label)
{
    switch (label) {
    case CableLabel::Lxc31: return name + kLabelGap + "(LXC-31)";
    case CableLabel::Lxc33: return name + kLabelGap + "(" + kLxc33Model + ")";
    case CableLabel::None: break;
    }
    return name;
}

std::string PortNameOfEntry(const std::string& entry)
{
    return entry.substr(0, entry.find(kLabelGap));
}

}  // namespace qm54
