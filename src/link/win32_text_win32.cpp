#include "link/win32_text.h"

#include "platform/win32/wide.h"

namespace qm54 {

std::wstring WideFromUtf8(const std::string& text) { return platform::win32::Wide(text); }

std::string Utf8FromWide(const std::wstring& text) { return platform::win32::Narrow(text); }

std::string SystemMessage(unsigned long code)
{
    std::string text = platform::win32::SystemReason(code);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "system error " + std::to_string(code) : text;
}

}  // namespace qm54
