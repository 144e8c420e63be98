// The seam's part of the date-time picker and what it stands on: the system's version, the
// user's date separator, live fonts, and what a user does with a picker.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32/kernel32.h"
#include "win32/types.h"
#include "win32_seam/seam.h"
#include "winuser.h"

namespace win32::seam {

WIN32_SEAM void setWindowsVersion(DWORD major, DWORD minor, DWORD build, bool ntFamily);
WIN32_SEAM void setDateSeparator(const std::string& separator);
WIN32_SEAM std::size_t liveFonts();
WIN32_SEAM bool pickDate(HWND picker, const SYSTEMTIME& date);
WIN32_SEAM bool tickPickerBox(HWND picker, bool ticked);
WIN32_SEAM std::vector<HWND> livePickers();
WIN32_SEAM std::string pickerFormat(HWND picker);
WIN32_SEAM std::string pickerText(HWND picker);

}  // namespace win32::seam
