// Device contexts of windows: GetDC of a window hands out one that belongs to it, so that
// WindowFromDC tells the window; nothing drawn through it is shown.
#pragma once

#include <windows.h>

namespace win32::user32 {

HDC windowDeviceContext(HWND window);  // null with the last error set when it is no window
bool releaseWindowDeviceContext(HWND window, HDC dc);

}  // namespace win32::user32
