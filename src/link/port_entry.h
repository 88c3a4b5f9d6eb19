// One entry of the port list, as every platform's discovery writes it: the port name, and for the
// two programming cables three blanks and the cable's model in brackets.
#pragma once

#include <string>

namespace qm54 {

enum class CableLabel { None, Lxc31, Lxc33 };

// The model in the second cable's product string (Linux) or its friendly name (Windows).
inline constexpr const char* kLxc33Model = "LXC-33";

// "ttyACM0   (LXC-31)", "COM7   (LXC-33)", or the name alone.
std::string PortEntry(const std::string& name, CableLabel label);

// The port name of a list entry, without its label ("ttyACM0   (LXC-31)" gives "ttyACM0").
std::string PortNameOfEntry(const std::string& entry);

}  // namespace qm54
