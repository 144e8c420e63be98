#include "gdi32/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <string_view>

namespace win32 {

namespace {

// Windows loads TrueType and OpenType files and collections, and its own bitmap fonts.
// FreeType reads more (BDF, PCF, bare CFF, Type 1 without its metrics file, ...), which
// Windows does not add.
bool windowsLoads(FT_Face face) {
  const char* format = FT_Get_Font_Format(face);
  if (format == nullptr) return false;
  const std::string_view kind(format);
  return (FT_IS_SFNT(face) && (kind == "TrueType" || kind == "CFF")) || kind == "Windows FNT";
}

}  // namespace

long fontFacesIn(const std::string& nativePath) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 0;
  FT_Face face = nullptr;
  long faces = 0;
  if (FT_New_Face(library, nativePath.c_str(), 0, &face) == 0) {
    if (windowsLoads(face)) faces = face->num_faces;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return faces;
}

}  // namespace win32
