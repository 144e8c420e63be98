// The current port's text: its font, face and size, font numbers by name, and the
// metrics of the port's font. The fonts are QuickDraw's classic ones, numbered as the Mac
// numbered them; their metrics follow the proportions of its bitmap fonts (three quarters
// of the size above the baseline, a quarter below).
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "images/ports.h"
#include "library.h"
#include "objects.h"
#include "resets.h"

namespace qtimpl {

namespace {

struct PortText {
  short font = 1;  // the application font
  short face = 0;
  short size = 12;
};

std::map<CGrafPtr, PortText>& portTexts() { return processWide<std::map<CGrafPtr, PortText>>(); }

const ResetHook resetPortTexts([] { portTexts().clear(); });

PortText& CurrentText() { return portTexts()[CurrentPort()]; }

struct NamedFont {
  const char* name;
  short number;
};

constexpr NamedFont kFonts[] = {
    {"Chicago", 0},   {"Geneva", 3},     {"New York", 2},   {"Monaco", 4},   {"Venice", 5},   {"London", 6},
    {"Athens", 7},    {"San Francisco", 8}, {"Toronto", 9}, {"Cairo", 11},   {"Los Angeles", 12},
    {"Times", 20},    {"Helvetica", 21}, {"Courier", 22},   {"Symbol", 23},  {"Mobile", 24},
};

bool SameName(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void ForgetPortText(CGrafPtr port) { portTexts().erase(port); }

// The number of a font by its name (case aside); 0, the system font, for a name none has.
void GetFNum(ConstStr255Param name, short* number) {
  Check(number != nullptr, paramErr);
  *number = 0;
  if (name == nullptr) return;
  const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
  for (const NamedFont& font : kFonts) {
    if (SameName(wanted, font.name)) *number = font.number;
  }
}

void TextFont(short font) { CurrentText().font = font; }
void TextFace(short face) { CurrentText().face = face; }
void TextSize(short size) { CurrentText().size = size; }

// Size 0 is the font's usual size, 12 points.
void GetFontInfo(FontInfo* info) {
  Check(info != nullptr, paramErr);
  const PortText& text = CurrentText();
  const int size = text.size > 0 ? text.size : 12;
  const bool bold = (text.face & 1) != 0;
  info->ascent = static_cast<short>((size * 3 + 2) / 4);
  info->descent = static_cast<short>((size + 2) / 4);
  info->widMax = static_cast<short>((size * 3 + 4) / 5 + (bold ? 1 : 0));
  info->leading = static_cast<short>(size / 12);
}

}  // namespace qtimpl
