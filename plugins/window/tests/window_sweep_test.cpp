// The window methods with each failure point of the sweep harness failed in turn (host
// entries, host allocations, GlobalAlloc, failable Win32 calls, short writes). Without a
// failure every method does all it should; at a failure what the methods answered is
// their failure value or agrees with the system window, no failure clears other style
// bits, and no window, menu or object is left.
#include "window_fixture.h"

namespace {

using rbhost::Host;
using rbhost::ObjectRef;

// What the getters answered after the operations.
struct Observed {
  ObjectRef window;
  HMENU menu;
  int32_t menuRead;
  bool maximizeBox, minimizeBox, border, zoomed, iconic;
};

int32_t MenuValue(HMENU menu) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(menu)); }

// The main operations on a new window; `menu` is assigned as its menu. Maximized, then
// minimized and restored, the window is maximized again.
Observed Act(Host& host, HMENU menu) {
  Observed seen{host.newObject("Window"), menu, 0, false, false, false, false, false};
  host.set(seen.window, "HasMaximizeBoxKZV", false);
  host.set(seen.window, "HasBorderKZV", true);
  host.set(seen.window, "IsZoomedKZV", true);
  host.set(seen.window, "IsIconicKZV", true);
  host.set(seen.window, "IsIconicKZV", false);
  host.set(seen.window, "WinMenuHandleKZV", MenuValue(menu));
  seen.menuRead = host.get(seen.window, "WinMenuHandleKZV").integer();
  seen.maximizeBox = host.get(seen.window, "HasMaximizeBoxKZV").boolean();
  seen.minimizeBox = host.get(seen.window, "HasMinimizeBoxKZV").boolean();
  seen.border = host.get(seen.window, "HasBorderKZV").boolean();
  seen.zoomed = host.get(seen.window, "IsZoomedKZV").boolean();
  seen.iconic = host.get(seen.window, "IsIconicKZV").boolean();
  return seen;
}

// What was seen against the system window, each part noted in `answer` against what the
// operations ask for; the menu goes unless the window has it.
void Check(Host& host, const rbhost::testing::SweepPoint& point, Observed& seen, rbhost::testing::SweepAnswer& answer) {
  const int32_t handleValue = host.windowHandle(seen.window);
  answer.part("the system window", handleValue != -1);
  answer.part("WinMenuHandleKZV", seen.menuRead, MenuValue(seen.menu));
  answer.part("HasMaximizeBoxKZV", seen.maximizeBox, false);
  answer.part("HasMinimizeBoxKZV", seen.minimizeBox, true);
  answer.part("HasBorderKZV", seen.border, true);
  answer.part("IsZoomedKZV", seen.zoomed, true);
  answer.part("IsIconicKZV", seen.iconic, false);
  if (!point.hit()) {
    EXPECT_NE(handleValue, -1);
    EXPECT_FALSE(seen.maximizeBox);
    EXPECT_TRUE(seen.minimizeBox && seen.border && seen.zoomed);
    EXPECT_FALSE(seen.iconic);
    EXPECT_EQ(seen.menuRead, MenuValue(seen.menu));
  }
  if (handleValue == -1) {
    EXPECT_EQ(seen.menuRead, 0);
    EXPECT_FALSE(seen.maximizeBox || seen.minimizeBox || seen.border || seen.zoomed || seen.iconic);
    DestroyMenu(seen.menu);
  } else {
    // Each answer is the failure value (false, 0) or the system window's.
    HWND handle = reinterpret_cast<HWND>(static_cast<intptr_t>(handleValue));
    const LONG style = GetWindowLongA(handle, GWL_STYLE);
    EXPECT_TRUE(!seen.maximizeBox || (style & WS_MAXIMIZEBOX) != 0);
    EXPECT_TRUE(!seen.minimizeBox || (style & WS_MINIMIZEBOX) != 0);
    EXPECT_TRUE(!seen.border || (style & WS_BORDER) != 0);
    EXPECT_TRUE(!seen.zoomed || IsZoomed(handle));
    EXPECT_TRUE(!seen.iconic || IsIconic(handle));
    EXPECT_TRUE(seen.menuRead == 0 || seen.menuRead == MenuValue(GetMenu(handle)));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VISIBLE),
              WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VISIBLE)
        << "no failure clears the other bits";
    if (!point.hit()) {
      EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    }
    answer.part("the system window's maximize box", (style & WS_MAXIMIZEBOX) != 0, false);
    if (GetMenu(handle) != seen.menu) DestroyMenu(seen.menu);
  }
  seen.window.reset();
}

TEST_F(WindowPluginTest, Sweep) {
  Sweep("window methods", [](Host& host, const rbhost::testing::SweepPoint& point) {
    rbhost::testing::SweepAnswer answer;
    HMENU menu = CreateMenu();
    if (!answer.part("the program's menu", menu != nullptr)) {
      EXPECT_TRUE(point.hit()) << "the program's own menu could not be made";
      return answer;
    }
    Observed seen = Act(host, menu);
    point.settle();
    Check(host, point, seen, answer);
    return answer;
  });
}

}  // namespace
