// The stock objects gdi32 describes besides bitmaps: the system font and the dialog font
// (DEFAULT_GUI_FONT), which no DeleteObject deletes.
#pragma once

#include <optional>

#include <windows.h>

namespace win32::gdi32 {

// The description of a stock font; nothing when the handle is no stock font.
std::optional<LOGFONTA> stockFont(HGDIOBJ handle);

// The stock object of that index; null for one not kept here.
HGDIOBJ stockObject(int index);

}  // namespace win32::gdi32
