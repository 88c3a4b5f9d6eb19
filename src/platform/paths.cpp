#include "platform/platform.h"

namespace qm54::platform {

// UTF-8 goes through the char8_t forms, so that no system code page is involved on Windows; on
// POSIX both are the bytes as they are.
std::filesystem::path FsPath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

size_t LastSeparator(std::string_view path)
{
    for (size_t at = path.size(); at > 0; --at)
        if (IsSeparator(path[at - 1])) return at - 1;
    return std::string_view::npos;
}

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace qm54::platform
