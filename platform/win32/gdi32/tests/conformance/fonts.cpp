// AddFontResourceExA and RemoveFontResourceExA with a real TrueType file and with files
// that hold no font.
#include <string>

#include "conformance.h"

namespace {

const std::string kFont = windowsPath(KZV_TRUETYPE_FONT);

TEST(Fonts, AFontFileAddsItsFace) {
  EXPECT_EQ(AddFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr), 1) << "error " << GetLastError();
  RemoveFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr);
}

// RemoveFontResourceExA with the flags the font file was added with removes it, and then there
// is none to remove; Wine fails the first removal too, with no error set.
TEST(Fonts, LINUX_ONLY(AFontFileIsAddedAndRemovedOnce)) {
  EXPECT_EQ(AddFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr), 1) << "error " << GetLastError();
  EXPECT_TRUE(RemoveFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr)) << "error " << GetLastError();
  EXPECT_FALSE(RemoveFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr));
}

TEST(Fonts, FilesWithoutFontsAddNone) {
  kzv::TempTree folder;
  const std::string text = folder.write("kzv-fonts-conformance.txt", "no font here\n");
  const std::string missing = folder / "kzv-no-such-font.ttf";
  EXPECT_EQ(AddFontResourceExA(text.c_str(), FR_PRIVATE, nullptr), 0);
  EXPECT_EQ(AddFontResourceExA(missing.c_str(), FR_PRIVATE, nullptr), 0);
  EXPECT_FALSE(RemoveFontResourceExA(missing.c_str(), FR_PRIVATE, nullptr));
}

// A bitmap font of the X Window System (BDF) with one glyph: a font, but of a kind that
// Windows does not load.
const char kBdfFont[] =
    "STARTFONT 2.1\nFONT -misc-tiny-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\n"
    "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n00\n18\n24\n42\n7E\n42\n42\n00\n"
    "ENDCHAR\nENDFONT\n";

TEST(Fonts, FontsOfKindsWindowsDoesNotLoadAddNone) {
  kzv::TempTree folder;
  const std::string bdf = folder.write("tiny.bdf", kBdfFont);
  EXPECT_EQ(AddFontResourceExA(bdf.c_str(), FR_PRIVATE, nullptr), 0);
  EXPECT_FALSE(RemoveFontResourceExA(bdf.c_str(), FR_PRIVATE, nullptr));
}

TEST(Fonts, Gdi32ExportsBoth) {
  for (const char* name : {"AddFontResourceExA", "RemoveFontResourceExA"}) {
    EXPECT_NE(exportOf("Gdi32", name), nullptr) << name;
  }
}

}  // namespace
