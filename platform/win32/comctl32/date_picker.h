// The date-time picker window class, "SysDateTimePick32": its procedure and registration.
#pragma once

#include <windows.h>

namespace win32::comctl32 {

// Registers the class, unless it is registered already; false when it cannot be.
bool registerDatePickerClass();

}  // namespace win32::comctl32
