// The window methods with each failure point of the sweep harness failed in turn (host
// entries, host allocations, GlobalAlloc, failable Win32 calls, short writes). At every
// point what the methods answered agrees with the system window, no failure clears other
// style bits, and no window, menu or object is left.
#include "window_fixture.h"

namespace {

using rbhost::Host;
using rbhost::ObjectRef;

struct Observed {
  ObjectRef window;
  HMENU menu;
  int32_t menuRead;
  bool maximizeBox;
  bool zoomed;
};

// The main operations on a new window; `menu` is assigned as its menu.
Observed Act(Host& host, HMENU menu) {
  Observed seen{host.newObject("Window"), menu, 0, false, false};
  host.set(seen.window, "HasMaximizeBoxKZV", false);
  host.set(seen.window, "HasBorderKZV", true);
  host.set(seen.window, "IsZoomedKZV", true);
  host.set(seen.window, "IsIconicKZV", true);
  host.set(seen.window, "IsIconicKZV", false);
  host.set(seen.window, "WinMenuHandleKZV", static_cast<int32_t>(reinterpret_cast<intptr_t>(menu)));
  seen.menuRead = host.get(seen.window, "WinMenuHandleKZV").integer();
  seen.maximizeBox = host.get(seen.window, "HasMaximizeBoxKZV").boolean();
  seen.zoomed = host.get(seen.window, "IsZoomedKZV").boolean();
  return seen;
}

// What was seen against the system window; the menu goes unless the window has it.
void Check(Host& host, Observed& seen) {
  const int32_t handleValue = host.windowHandle(seen.window);
  if (handleValue == -1) {
    EXPECT_EQ(seen.menuRead, 0);
    EXPECT_FALSE(seen.maximizeBox || seen.zoomed);
    DestroyMenu(seen.menu);
  } else {
    HWND handle = reinterpret_cast<HWND>(static_cast<intptr_t>(handleValue));
    const LONG style = GetWindowLongA(handle, GWL_STYLE);
    EXPECT_TRUE(!seen.maximizeBox || (style & WS_MAXIMIZEBOX) != 0);
    EXPECT_TRUE(!seen.zoomed || IsZoomed(handle));
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION) << "no failure clears the other bits";
    EXPECT_TRUE(seen.menuRead == 0 || seen.menuRead == static_cast<int32_t>(reinterpret_cast<intptr_t>(seen.menu)));
    if (GetMenu(handle) != seen.menu) DestroyMenu(seen.menu);
  }
  seen.window.reset();
}

TEST_F(WindowPluginTest, Sweep) {
  Sweep("window methods", [](Host& host, const rbhost::testing::SweepPoint& point) {
    HMENU menu = CreateMenu();
    if (menu == nullptr) return;  // the program's own menu could not be made
    Observed seen = Act(host, menu);
    point.settle();
    Check(host, seen);
  });
}

}  // namespace
