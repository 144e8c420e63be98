// The cursor's display count, the system font's face name and the double-click interval
// in ticks, and the commands that do nothing here.
#include <windows.h>
#include <win32_display_test_control.h>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using DesktopTest = MainUtilitiesTest;

TEST_F(DesktopTest, ShowingAndHidingMoveTheCursorsDisplayCount) {
  Global("HideCursorKZV");
  Global("HideCursorKZV");
  EXPECT_EQ(win32test::cursorDisplayCount(), -2);
  Global("ShowCursorKZV");
  EXPECT_EQ(win32test::cursorDisplayCount(), -1);
  Global("ObscureCursorKZV");
  Global("FlashMenuBarKZV");
  EXPECT_EQ(win32test::cursorDisplayCount(), -1);
  EXPECT_EQ(win32test::showCursorCalls(), 3u);
  Global("ShowCursorKZV");
  EXPECT_EQ(win32test::cursorDisplayCount(), 0);
}

TEST_F(DesktopTest, TheSystemFontsFaceName) {
  const Value name = Global("SystemFontKZV");
  EXPECT_EQ(name.text(), "System");
  EXPECT_EQ(EncodingOf(name), kREALEncodingMacRoman);
}

TEST_F(DesktopTest, TheDoubleClickIntervalInTicks) {
  const struct {
    UINT milliseconds;
    int32_t ticks;
  } cases[] = {{500, 30}, {200, 12}, {1000, 60}, {5000, 300}, {16, 0}, {17, 1}};
  for (const auto& c : cases) {
    SetDoubleClickTime(c.milliseconds);
    EXPECT_EQ(Global("GetDoubleClickIntervalKZV").integer(), c.ticks) << c.milliseconds;
  }
}

}  // namespace
}  // namespace kzvmain
