#include "link/registry_ports.h"

#include "link/win32_text.h"

#include <algorithm>

#include <windows.h>

namespace qm54 {

namespace {

// Names longer than this are not registry key or value names.
constexpr DWORD kMaxName = 16384;

// An open key of the local-machine hive, read-only, closed when it goes.
class OpenKey {
public:
    explicit OpenKey(const std::string& path)
    {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideFromUtf8(path).c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~OpenKey()
    {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// The names a registry enumeration gives (sub-keys or values), until it ends or fails.
template <typename Enumerate>
std::vector<std::string> EnumeratedNames(const std::string& path, Enumerate enumerate)
{
    std::vector<std::string> names;
    OpenKey key(path);
    if (key.Get() == nullptr) return names;
    std::wstring name(kMaxName, L'\0');
    for (DWORD i = 0;; ++i) {
        DWORD length = kMaxName;
        const LONG result = enumerate(key.Get(), i, name.data(), &length);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result == ERROR_SUCCESS) names.push_back(Utf8FromWide(name.substr(0, length)));
        else if (result != ERROR_MORE_DATA) break;
    }
    return names;
}

class SystemRegistry final : public RegistryReader {
public:
    std::vector<std::string> SubKeys(const std::string& path) const override
    {
        return EnumeratedNames(path, [](HKEY key, DWORD i, wchar_t* name, DWORD* length) {
            return RegEnumKeyExW(key, i, name, length, nullptr, nullptr, nullptr, nullptr);
        });
    }

    std::vector<std::string> ValueNames(const std::string& path) const override
    {
        return EnumeratedNames(path, [](HKEY key, DWORD i, wchar_t* name, DWORD* length) {
            return RegEnumValueW(key, i, name, length, nullptr, nullptr, nullptr, nullptr);
        });
    }

    std::optional<std::string> StringValue(const std::string& path, const std::string& valueName) const override
    {
        OpenKey key(path);
        if (key.Get() == nullptr) return std::nullopt;
        const std::wstring name = WideFromUtf8(valueName);
        DWORD type = 0;
        DWORD bytes = 0;
        if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ) || bytes > kMaxName * sizeof(wchar_t))
            return std::nullopt;
        // The stored text need not end in a null character: room for one more, and cut at the first.
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = bytes;
        if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got) !=
            ERROR_SUCCESS)
            return std::nullopt;
        text.resize(std::min<size_t>(got / sizeof(wchar_t), text.size()));
        const size_t end = text.find(L'\0');
        if (end != std::wstring::npos) text.resize(end);
        return Utf8FromWide(text);
    }
};

}  // namespace

const RegistryReader& LocalMachineRegistry()
{
    static const SystemRegistry registry;
    return registry;
}

}  // namespace qm54
