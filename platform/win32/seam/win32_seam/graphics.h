// The seam's part of the bitmaps, device contexts and icons.
#pragma once

#include <cstddef>

#include "win32_seam/seam.h"

namespace win32::seam {

WIN32_SEAM std::size_t liveGdiObjects();
WIN32_SEAM std::size_t liveIcons();

}  // namespace win32::seam
