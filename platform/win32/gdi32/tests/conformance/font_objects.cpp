// Font objects and the screen's dots per inch.
#include <cstring>

#include "conformance.h"

namespace {

TEST(FontObjects, TheLogicalFontReadsBack) {
  LOGFONTA description{};
  description.lfHeight = -16;
  description.lfWeight = FW_BOLD;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfOutPrecision = OUT_TT_PRECIS;
  std::strcpy(description.lfFaceName, "MS Sans Serif");
  HFONT font = CreateFontIndirectA(&description);
  ASSERT_NE(font, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
  LOGFONTA read{};
  EXPECT_EQ(GetObjectA(font, sizeof read, &read), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(read.lfHeight, -16);
  EXPECT_EQ(read.lfWeight, FW_BOLD);
  EXPECT_EQ(read.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(read.lfOutPrecision, OUT_TT_PRECIS);
  EXPECT_STREQ(read.lfFaceName, "MS Sans Serif");
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font)) << "deleted already";
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST(FontObjects, TheScreenHasDotsPerInch) {
  HDC screen = GetDC(GetDesktopWindow());
  ASSERT_NE(screen, nullptr);
  const int down = GetDeviceCaps(screen, LOGPIXELSY);
  EXPECT_GE(down, 72);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), down);
  EXPECT_EQ(ReleaseDC(GetDesktopWindow(), screen), 1);
}

}  // namespace
