// Control of the date-time picker and of what it stands on, for tests: the system's
// version, the user's date separator, and live GDI objects. win32test::reset() brings
// back the defaults below. Plug-in code never includes this header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32/types.h"
#include "win32/kernel32.h"
#include "win32_test_control.h"
#include "winuser.h"

namespace win32test {

// What GetVersion reports; Windows XP (5.1, build 2600, of the NT family) by default.
// Outside the NT family (Windows 95, 98, Me) the top bit is set.
void setWindowsVersion(DWORD major, DWORD minor, DWORD build, bool ntFamily);

// The user's date separator ("/" by default), at most three characters; the user's short
// date format follows it ("M/d/yyyy").
void setDateSeparator(const std::string& separator);

// Font objects alive (made with CreateFontIndirectA and not yet deleted).
std::size_t liveFonts();

// The screen's dots per inch, which GetDeviceCaps answers for LOGPIXELSX and LOGPIXELSY
// (96 by default).
void setScreenDotsPerInch(int dotsPerInch);

// What a user does with a picker, told to its parent with DTN_DATETIMECHANGE as the user's
// changes are: picks a date in the calendar (which ticks its check box), or ticks or
// unticks the check box of a DTS_SHOWNONE picker. False, and nothing told, when `picker`
// is no picker, the date is none it takes, or it has no check box.
bool pickDate(HWND picker, const SYSTEMTIME& date);
bool tickPickerBox(HWND picker, bool ticked);

// The pickers alive, oldest first.
std::vector<HWND> livePickers();

// The picker's format (the user's short date unless the program set one) and the text it
// shows for its date; empty for a window that is no picker.
std::string pickerFormat(HWND picker);
std::string pickerText(HWND picker);

}  // namespace win32test
