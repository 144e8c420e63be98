// Fault points of user32's failable functions, armed by the test controls.
#pragma once

#include <windows.h>

namespace win32::user32 {

// Counts a call of a failable function; true when a test made this call fail, with the
// last error set to the armed error or to `usualError`, the error of its usual failure.
bool failsNow(const char* function, DWORD usualError);

}  // namespace win32::user32
