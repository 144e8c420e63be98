// The seam's part of the font resources.
#pragma once

#include <cstddef>
#include <string>

#include "win32_seam/seam.h"

namespace win32::seam {

WIN32_SEAM unsigned fontActivations(const std::string& nativePath, bool privateToProcess);
WIN32_SEAM std::size_t activeFontFiles(bool privateToProcess);

}  // namespace win32::seam
