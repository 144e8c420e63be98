// Control of the Win32 substitute's bitmaps, device contexts and icons for tests: leak
// counts. Plug-in code never includes this header. (The shell's icons come from the icon
// theme and MIME database found through HOME, XDG_DATA_HOME and XDG_DATA_DIRS.)
#pragma once

#include <cstddef>

#include "win32_test_control.h"

namespace win32test {

// Leak checks: bitmaps and device contexts (the stock bitmap aside), and icons alive.
std::size_t liveGdiObjects();
std::size_t liveIcons();

}  // namespace win32test
