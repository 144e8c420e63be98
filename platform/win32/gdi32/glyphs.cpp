#include "gdi32/glyphs.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

namespace win32::gdi {

namespace {

// The file a font's weight is drawn from.
std::string fontFile(const LOGFONTA& font) {
  const std::string regular = KZV_FONT_FILE;
  if (font.lfWeight < 600) return regular;
  std::string bold = regular;
  const std::string::size_type dot = bold.rfind(".ttf");
  // A path ending in Sans.ttf becomes Sans-Bold.ttf. When no such file exists, the regular file is
  // used, so a bold font still draws.
  if (dot != std::string::npos) bold.insert(dot, "-Bold");
  struct stat entry;
  return stat(bold.c_str(), &entry) == 0 ? bold : regular;
}

// A face at the font's size, closed with its library at the end of the scope.
class Typeface {
 public:
  explicit Typeface(const LOGFONTA& font) {
    // The file's name first: once the library is open nothing may throw, since a
    // constructor that throws runs no destructor to close it.
    const std::string file = fontFile(font);
    if (FT_Init_FreeType(&library_) != 0) return;
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) return;
    // A negative height is the character height, a positive one the whole cell's.
    const LONG height = font.lfHeight != 0 ? font.lfHeight : -13;
    FT_Size_RequestRec request{};
    request.type = height < 0 ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(height < 0 ? -height : height) << 6;
    if (FT_Request_Size(face_, &request) != 0) {
      FT_Done_Face(face_);
      face_ = nullptr;
    }
  }
  ~Typeface() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  FT_Face face() const { return face_; }
  LONG ascent() const { return face_ != nullptr ? static_cast<LONG>(face_->size->metrics.ascender >> 6) : 0; }
  LONG cellHeight() const {
    // The descender is negative below the baseline, so subtracting it adds its depth: 12 pixels up
    // and -3 down make a cell of 15.
    return face_ != nullptr ? static_cast<LONG>((face_->size->metrics.ascender - face_->size->metrics.descender) >> 6)
                            : 0;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The code points of UTF-8 text; a byte that starts no character stands for itself.
std::vector<unsigned long> codePoints(const std::string& text) {
  std::vector<unsigned long> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2, C3 & 1F gives 3, and
    // (3 << 6) | 29 gives E9.
    unsigned long point = length == 1 ? lead : lead & (0x7F >> length);
    bool whole = i + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(whole ? point : lead);
    // After a broken sequence only the lead byte is consumed, so the bytes behind it are decoded
    // afresh.
    i += whole ? length : 1;
  }
  return points;
}

BYTE blend(DWORD under, DWORD over, unsigned coverage, int shift) {
  const unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
  // Adding 127 rounds to the nearest value; coverage 0 gives exactly the old channel and 255
  // exactly the new one.
  return static_cast<BYTE>((a * (255 - coverage) + b * coverage + 127) / 255);
}

}  // namespace

SIZE measureText(const LOGFONTA& font, const std::string& text) {
  Typeface typeface(font);
  if (typeface.face() == nullptr) return {0, 0};
  LONG width = 0;
  for (unsigned long point : codePoints(text)) {
    if (FT_Load_Char(typeface.face(), point, FT_LOAD_DEFAULT) == 0) width += typeface.face()->glyph->advance.x >> 6;
  }
  return {width, typeface.cellHeight()};
}

void drawText(Bitmap& target, const LOGFONTA& font, const std::string& text, LONG x, LONG y, DWORD color,
              const RECT& clip) {
  Typeface typeface(font);
  if (typeface.face() == nullptr) return;
  // Cutting the clip to the bitmap keeps every setPixel below inside it.
  const RECT inside{std::max(clip.left, 0L), std::max(clip.top, 0L), std::min(clip.right, target.width),
                    std::min(clip.bottom, target.height)};
  const LONG baseline = y + typeface.ascent();
  for (unsigned long point : codePoints(text)) {
    if (FT_Load_Char(typeface.face(), point, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot glyph = typeface.face()->glyph;
    const FT_Bitmap& coverage = glyph->bitmap;
    for (unsigned row = 0; row < coverage.rows; ++row) {
      // bitmap_top counts upwards from the baseline: with the baseline at 22 and a top of 9, the
      // first row lands at 13.
      const LONG py = baseline - glyph->bitmap_top + static_cast<LONG>(row);
      if (py < inside.top || py >= inside.bottom) continue;
      for (unsigned column = 0; column < coverage.width; ++column) {
        const LONG px = x + glyph->bitmap_left + static_cast<LONG>(column);
        const unsigned amount = coverage.buffer[row * coverage.pitch + column];
        if (px < inside.left || px >= inside.right || amount == 0) continue;
        const DWORD under = target.pixel(px, py);
        target.setPixel(px, py,
                        (under & 0xFF000000) | (DWORD{blend(under, color, amount, 16)} << 16) |
                            (DWORD{blend(under, color, amount, 8)} << 8) | blend(under, color, amount, 0));
      }
    }
    x += glyph->advance.x >> 6;
  }
}

}  // namespace win32::gdi
