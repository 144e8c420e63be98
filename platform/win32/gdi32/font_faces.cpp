#include "gdi32/font_faces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace win32 {

long fontFacesIn(const std::string& nativePath) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 0;
  // Face index -1 only asks how many faces the file holds.
  FT_Face face = nullptr;
  long faces = 0;
  if (FT_New_Face(library, nativePath.c_str(), -1, &face) == 0) {
    faces = face->num_faces;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return faces;
}

}  // namespace win32
