// Control of the Win32 substitute's bitmaps, device contexts, icons and shell icons for
// tests: leak counts and the icon theme the shell draws file icons from. Plug-in code never
// includes this header.
#pragma once

#include <cstddef>
#include <string>

#include "win32_test_control.h"

namespace win32test {

// Leak checks: bitmaps and device contexts (the stock bitmap aside), and icons alive.
WIN32_TEST_API std::size_t liveGdiObjects();
WIN32_TEST_API std::size_t liveIcons();

}  // namespace win32test
