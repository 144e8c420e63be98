// The keyboard focus of the process, as SetFocus moves it.
#pragma once

#include <windows.h>

namespace win32::user32 {

// Gives `window` (null: no window) the focus: WM_KILLFOCUS to the window that had it, then
// WM_SETFOCUS to the new one. Answers the window that had it; nothing is sent when it does
// not change.
HWND moveFocus(HWND window);

}  // namespace win32::user32
