// Text in memory device contexts: colours, background modes, ExtTextOutA's opaque and
// clipped rectangles, measured text, stock and selected fonts, and the viewport origin.
#include <cstring>

#include "conformance.h"
#include "drawing_surface.h"

namespace {

TEST(Text, ColoursAndModesAnswerWhatTheyReplace) {
  DrawingSurface surface(8, 8);
  ASSERT_TRUE(surface.ready()) << "error " << GetLastError();
  EXPECT_EQ(SetTextColor(surface.dc(), RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(surface.dc(), RGB(0, 0, 0)), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(surface.dc(), RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(surface.dc(), TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(surface.dc(), OPAQUE), TRANSPARENT);
}

TEST(Text, AnOpaqueRectangleFillsWithTheBackgroundColour) {
  DrawingSurface surface(10, 10);
  ASSERT_TRUE(surface.ready());
  SetBkColor(surface.dc(), RGB(255, 0, 0));
  const RECT area{2, 3, 5, 6};
  ASSERT_TRUE(ExtTextOutA(surface.dc(), 0, 0, ETO_OPAQUE, &area, "", 0, nullptr)) << "error " << GetLastError();
  EXPECT_EQ(surface.pixel(2, 3), 0xFF0000u);
  EXPECT_EQ(surface.pixel(4, 5), 0xFF0000u);
  EXPECT_EQ(surface.pixel(5, 5), 0xFFFFFFu) << "the right edge is outside";
  EXPECT_EQ(surface.pixel(1, 3), 0xFFFFFFu);
}

TEST(Text, TheViewportOriginMovesWhatIsDrawn) {
  DrawingSurface surface(10, 10);
  ASSERT_TRUE(surface.ready());
  POINT before{-1, -1};
  ASSERT_TRUE(SetViewportOrgEx(surface.dc(), 4, 5, &before)) << "error " << GetLastError();
  EXPECT_EQ(before.x, 0);
  EXPECT_EQ(before.y, 0);
  SetBkColor(surface.dc(), RGB(0, 0, 255));
  const RECT area{0, 0, 2, 2};
  ExtTextOutA(surface.dc(), 0, 0, ETO_OPAQUE, &area, "", 0, nullptr);
  EXPECT_EQ(surface.pixel(4, 5), 0x0000FFu);
  EXPECT_EQ(surface.pixel(0, 0), 0xFFFFFFu);
  ASSERT_TRUE(SetViewportOrgEx(surface.dc(), 0, 0, &before));
  EXPECT_EQ(before.x, 4);
  EXPECT_EQ(before.y, 5);
}

TEST(Text, TextIsDrawnInItsFontAndMeasured) {
  DrawingSurface surface(120, 40);
  ASSERT_TRUE(surface.ready());
  LOGFONTA description{};
  description.lfHeight = -20;
  description.lfWeight = FW_NORMAL;
  std::strcpy(description.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&description);
  ASSERT_NE(font, nullptr);
  HGDIOBJ previous = SelectObject(surface.dc(), font);
  EXPECT_NE(previous, nullptr) << "a device context starts with a font";
  SIZE one{}, two{};
  ASSERT_TRUE(GetTextExtentPoint32A(surface.dc(), "W", 1, &one)) << "error " << GetLastError();
  ASSERT_TRUE(GetTextExtentPoint32A(surface.dc(), "WW", 2, &two));
  EXPECT_GT(one.cx, 8);
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_GE(one.cy, 20) << "the cell is at least the character height";
  SetBkMode(surface.dc(), TRANSPARENT);
  ASSERT_TRUE(ExtTextOutA(surface.dc(), 10, 5, 0, nullptr, "WW", 2, nullptr));
  EXPECT_GT(surface.darkPixels({10, 5, 10 + two.cx, 5 + two.cy}), 30) << "the glyphs";
  EXPECT_EQ(surface.darkPixels({0, 0, 9, 40}), 0) << "nothing left of the text";
  // Clipped, nothing falls outside the rectangle.
  const RECT clip{60, 0, 70, 40};
  ExtTextOutA(surface.dc(), 55, 5, ETO_CLIPPED, &clip, "WW", 2, nullptr);
  EXPECT_EQ(surface.darkPixels({70, 0, 120, 40}), 0);
  EXPECT_GT(surface.darkPixels(clip), 0);
  EXPECT_EQ(SelectObject(surface.dc(), previous), font);
  EXPECT_TRUE(DeleteObject(font));
}

TEST(Text, TheStockFontsAreThere) {
  HGDIOBJ dialog = GetStockObject(DEFAULT_GUI_FONT);
  ASSERT_NE(dialog, nullptr);
  LOGFONTA description{};
  EXPECT_EQ(GetObjectA(dialog, sizeof description, &description), static_cast<int>(sizeof description));
  EXPECT_NE(description.lfHeight, 0);
  EXPECT_NE(GetStockObject(SYSTEM_FONT), nullptr);
}

}  // namespace
