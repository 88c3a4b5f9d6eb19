// UTF-8 to the wide strings of the Win32 calls and back, and the system's reason for a failure.
#pragma once

#include <string>

namespace qm54::platform::win32 {

std::wstring Wide(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
std::string Narrow(const wchar_t* wide);
// FormatMessage's text for a GetLastError code, without the line end ("Access is denied.").
std::string SystemReason(unsigned long code);

}  // namespace qm54::platform::win32
