// Control of the date-time picker and of what it stands on, for tests: the system's
// version, the user's date separator, and live GDI objects. win32test::reset() brings
// back the defaults below. Plug-in code never includes this header.
#pragma once

#include <cstddef>
#include <string>

#include "win32/types.h"
#include "win32_test_control.h"

namespace win32test {

// What GetVersion reports; Windows XP (5.1, build 2600, of the NT family) by default.
// Outside the NT family (Windows 95, 98, Me) the top bit is set.
WIN32_TEST_API void setWindowsVersion(DWORD major, DWORD minor, DWORD build, bool ntFamily);

// The user's date separator ("/" by default), at most three characters; the user's short
// date format follows it ("M/d/yyyy").
WIN32_TEST_API void setDateSeparator(const std::string& separator);

}  // namespace win32test
