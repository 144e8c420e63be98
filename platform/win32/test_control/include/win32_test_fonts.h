// Test control of the font resources of the Win32 substitute. Plug-in code never
// includes this header.
#pragma once

#include <cstddef>
#include <string>

#include "win32_test_control.h"

namespace win32test {

// How often a font file (a native path) is active through AddFontResourceExA: private to
// the process (FR_PRIVATE) or system-wide.
unsigned fontActivations(const std::string& nativePath, bool privateToProcess);
// The number of font files active privately or system-wide, each counted once.
std::size_t activeFontFiles(bool privateToProcess);

}  // namespace win32test
