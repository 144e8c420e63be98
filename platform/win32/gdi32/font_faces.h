// What FreeType finds in a font file.
#pragma once

#include <string>

namespace win32 {

// The number of font faces in the file at the native path; 0 when it holds none that
// Windows loads (or cannot be read).
long fontFacesIn(const std::string& nativePath);

}  // namespace win32
