// Text drawn with FreeType: a logical font's glyphs from a real font file, measured and
// blended into a bitmap. Every face is drawn from the system's sans-serif font file, its
// bold file for a weight of 600 or more.
#pragma once

#include <string>

#include <windows.h>

#include "common/gdi_objects.h"

namespace win32::gdi {

// The width and the cell height of `text` (UTF-8, the ANSI code page here) in the font.
SIZE measureText(const LOGFONTA& font, const std::string& text);

// Draws `text` with its cell's top left at device (x, y), in `color` (0x00RRGGBB),
// inside `clip` (device pixels); each glyph's coverage blends it over what is there.
void drawText(Bitmap& target, const LOGFONTA& font, const std::string& text, LONG x, LONG y, DWORD color,
              const RECT& clip);

}  // namespace win32::gdi
