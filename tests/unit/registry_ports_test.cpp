#include "link/registry_ports.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qm54::ListFtdiCablePorts;
using qm54::ListRegistryComPorts;

constexpr const char* kMap = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
const std::string kEnum = "SYSTEM\\CurrentControlSet\\Enum\\";

// A registry of keys with string values; a key's sub-keys are the keys one level below it.
// Values keep the order they were added in, as the registry gives them.
struct FakeRegistry final : qm54::RegistryReader {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> keys;

    void Set(const std::string& key, const std::string& name, const std::string& value)
    {
        keys[key].emplace_back(name, value);
        // Every key above exists too.
        for (size_t cut = key.rfind('\\'); cut != std::string::npos && cut > 0; cut = key.rfind('\\', cut - 1))
            keys[key.substr(0, cut)];
    }
    void MapPort(const std::string& device, const std::string& port) { Set(kMap, device, port); }

    std::vector<std::string> SubKeys(const std::string& key) const override
    {
        std::vector<std::string> names;
        const std::string prefix = key + "\\";
        for (const auto& [path, values] : keys)
            if (path.compare(0, prefix.size(), prefix) == 0 && path.find('\\', prefix.size()) == std::string::npos)
                names.push_back(path.substr(prefix.size()));
        return names;
    }
    std::vector<std::string> ValueNames(const std::string& key) const override
    {
        std::vector<std::string> names;
        if (auto it = keys.find(key); it != keys.end())
            for (const auto& value : it->second) names.push_back(value.first);
        return names;
    }
    std::optional<std::string> StringValue(const std::string& key, const std::string& name) const override
    {
        if (auto it = keys.find(key); it != keys.end())
            for (const auto& value : it->second)
                if (value.first == name) return value.second;
        return std::nullopt;
    }
};

TEST(RegistryPortsTest, ListsPortsInNumericOrderWithTheCableLabels)
{
    FakeRegistry reg;
    reg.MapPort("\\Device\\Serial2", "COM10");
    reg.MapPort("\\Device\\USBSER000", "COM4");
    reg.MapPort("\\Device\\Serial1", "COM2");
    reg.MapPort("\\Device\\VCP0", "COM7");    // the LXC-33 cable
    reg.MapPort("\\Device\\VCP1", "COM8");    // another FTDI adapter
    reg.MapPort("\\Device\\Serial0", "COM1");
    reg.MapPort("COM100", "COM100");
    reg.Set(kEnum + "FTDIBUS\\VID_0403+PID_6001+A1\\0000", "FriendlyName", "LXC-33 (COM7)");
    reg.Set(kEnum + "FTDIBUS\\VID_0403+PID_6001+B2\\0000", "FriendlyName", "USB Serial Port (COM8)");

    const std::vector<std::string> expected = {"COM1", "COM2", "COM4   (LXC-31)", "COM7   (LXC-33)",
                                               "COM8", "COM10", "COM100"};
    EXPECT_EQ(ListRegistryComPorts(reg), expected);
}

TEST(RegistryPortsTest, LeavesOutModemsInternalDevicesAndMalformedEntries)
{
    FakeRegistry reg;
    reg.MapPort("\\Device\\Serial0", "COM1");
    reg.MapPort("\\Device\\mOdEm0", "COM2");      // modem in the device's name, any case
    reg.MapPort("\\Device\\Serial3", "COM3");     // an internal PCI card's port
    reg.MapPort("\\Device\\Serial4", "COM4");     // a modem's port
    reg.MapPort("\\Device\\Serial5", "COM5");     // a PCI name with (COM50) does not hide COM5
    reg.MapPort("\\Device\\Serial6", "COMx6");
    reg.MapPort("\\Device\\Serial7", "LPT1");
    reg.MapPort("\\Device\\Serial8", "");
    reg.MapPort("\\Device\\Serial9", "COM");
    reg.MapPort("\\Device\\Serial10", "com11");   // the prefix is upper case
    reg.MapPort("\\Device\\", "COM12");           // nothing after the prefix
    reg.MapPort("Serial13", "COM13");             // neither prefix
    reg.MapPort("\\Device\\Serial14", "COM99999999999");
    reg.MapPort("\\Device\\Serial15", "COM15");
    reg.Set(kEnum + "PCI\\VEN_1415&DEV_9501\\4&1", "FriendlyName", "PCI Serial Port (COM3)");
    reg.Set(kEnum + "PCI\\VEN_1415&DEV_9501\\4&2", "FriendlyName", "PCI Serial Port (COM50)");
    reg.Set(kEnum + "PCI\\VEN_8086&DEV_1234\\3&1", "Other", "(COM15)");  // not a friendly name
    reg.Set(kEnum + "WDM_MODEM\\Modem0\\0000", "PORTNAME", "COM4");

    const std::vector<std::string> expected = {"COM1", "COM5", "COM15"};
    EXPECT_EQ(ListRegistryComPorts(reg), expected);
}

TEST(RegistryPortsTest, FtdiCablesAreNamedByTheirFriendlyName)
{
    struct Case {
        const char* friendlyName;
        std::vector<std::string> ports;
    };
    const Case cases[] = {
        {"LXC-33 (COM5)", {"COM5"}},
        {"Programming cable LXC-33 (COM12)", {"COM12"}},
        {"USB Serial Port (COM6)", {}},
        {"LXC-33", {}},     // no port after the model
        {"LXC-33 (", {}},
        {"LXC-33 (C", {}},  // the last character is the bracket that closes the name
        {"", {}},
    };
    for (const Case& c : cases) {
        FakeRegistry reg;
        reg.Set(kEnum + "FTDIBUS\\VID_0403+PID_6001+A1\\0000", "FriendlyName", c.friendlyName);
        EXPECT_EQ(ListFtdiCablePorts(reg), c.ports) << c.friendlyName;
    }
}

TEST(RegistryPortsTest, AnEmptyRegistryGivesNoPorts)
{
    const FakeRegistry reg;
    EXPECT_TRUE(ListRegistryComPorts(reg).empty());
    EXPECT_TRUE(ListFtdiCablePorts(reg).empty());
}

}  // namespace
