// How a date picker draws itself for WM_PRINT, through the public GDI functions.
#pragma once

#include <string>

#include <windows.h>

namespace win32::comctl32 {

struct PickerLook {
  std::string text;  // the date as the format shows it
  HFONT font;        // null: the dialog font
  bool showNone;     // a check box before the text
  bool hasDate;      // the box ticked; without a date the text is grey
};

// Draws the parts `flags` asks for (PRF_NONCLIENT, PRF_ERASEBKGND, PRF_CLIENT) with the
// picker's top left at the device context's logical (0, 0).
void drawPicker(HWND picker, HDC dc, DWORD flags, const PickerLook& look);

}  // namespace win32::comctl32
