// Text at the Win32 calls: UTF-8 inside the program, UTF-16 at the wide (W) functions, and the
// system's own wording for an error code. Windows only (win32_text_win32.cpp).
#pragma once

#include <string>

namespace qm54 {

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// FormatMessage's text for a system error code, without the closing full stop and line end
// ("Access is denied"); "system error N" when the system has no text for it.
std::string SystemMessage(unsigned long code);

}  // namespace qm54
