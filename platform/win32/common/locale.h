// The user's regional settings, which kernel32 (GetLocaleInfoA) and comctl32 (the date
// picker's default format) both read, as they both read the user's locale on Windows.
#pragma once

#include <string>

namespace win32 {

// The separator between day, month and year ("/" by default).
std::string userDateSeparator();
// The short date format, in the date picker's format letters ("M/d/yyyy" by default).
std::string userShortDateFormat();

}  // namespace win32
