// Fault points of the substitute's failable functions, which the test controls arm
// (win32test::failCall, failAnyCall). A function that can fail on Windows for reasons a
// test cannot arrange (a disk error, memory running out) asks at its start whether this
// call is the one to fail, and if so answers as Windows answers that failure.
#pragma once

#include <windows.h>

namespace win32 {

// Counts a call of `function`, which must be one of the failable functions listed in
// fault_points.cpp; true when a test made this call fail, with the last error set to the
// armed error or to the error of the function's usual failure. Allocates nothing.
bool failsNow(const char* function);

}  // namespace win32
