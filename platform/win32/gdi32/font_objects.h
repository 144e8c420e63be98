// The font objects of the process, as gdi32 keeps them.
#pragma once

#include <windows.h>

namespace win32::gdi {

// The logical font a live font object was made from; false when it is no font.
bool logicalFont(HFONT font, LOGFONTA& description);

}  // namespace win32::gdi
