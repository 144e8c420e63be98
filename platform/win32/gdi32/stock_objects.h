// The stock objects gdi32 describes besides bitmaps: the system font.
#pragma once

#include <optional>

#include <windows.h>

namespace win32::gdi32 {

// GetObjectA's answer for a stock font: up to `size` bytes of its LOGFONTA copied to
// `buffer` and their count, or the description's size without a buffer; nothing when the
// handle is no stock font.
std::optional<int> describeStockFont(HGDIOBJ handle, int size, LPVOID buffer);

}  // namespace win32::gdi32
