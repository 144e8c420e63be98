// Icons the shell makes from decoded pixels, through the public GDI and USER functions.
#pragma once

#include <windows.h>

#include "shell32/icon_theme.h"

namespace win32::shell {

// An icon of those pixels: the image a 32-bit bitmap with their alpha values, the mask
// theirs, or else showing the background where a pixel is fully transparent. Null when it
// cannot be made.
HICON iconFromPixels(const IconPixels& pixels);

}  // namespace win32::shell
