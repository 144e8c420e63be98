// Sending messages to window procedures. A procedure is called without the user objects'
// lock held, since it may call user32 itself.
#pragma once

#include <windows.h>

namespace win32::user32 {

// Calls the window's procedure; 0 with ERROR_INVALID_WINDOW_HANDLE when it is no window.
LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32::user32
