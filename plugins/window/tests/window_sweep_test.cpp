// The window methods with each failure point failed in turn: the n-th host entry call,
// the n-th failable user32 call. Every answer stays sound and nothing is left behind.
#include "window_fixture.h"

namespace {

using rbhost::ObjectRef;

// Runs the main operations on a new window with the n-th failure point armed (`arm`),
// for n = 1, 2, ... until a run reaches no failure point (`fired`). At every point what the
// methods answered agrees with the system window, no failure clears other style bits, and
// no window, menu or object is left.
template <typename Arm, typename Fired>
void Sweep(rbhost::Host& host, Arm arm, Fired fired) {
  for (unsigned n = 1;; ++n) {
    ASSERT_LT(n, 200u) << "the sweep does not end";
    HMENU menu = CreateMenu();
    const auto menuValue = static_cast<int32_t>(reinterpret_cast<intptr_t>(menu));
    arm(n);
    ObjectRef window = host.newObject("Window");
    host.set(window, "HasMaximizeBoxKZV", false);
    host.set(window, "HasBorderKZV", true);
    host.set(window, "IsZoomedKZV", true);
    host.set(window, "IsIconicKZV", true);
    host.set(window, "IsIconicKZV", false);
    host.set(window, "WinMenuHandleKZV", menuValue);
    const int32_t menuRead = host.get(window, "WinMenuHandleKZV").integer();
    const bool maximizeBox = host.get(window, "HasMaximizeBoxKZV").boolean();
    const bool zoomed = host.get(window, "IsZoomedKZV").boolean();
    const bool reached = fired();
    arm(0);

    HWND handle = reinterpret_cast<HWND>(static_cast<intptr_t>(host.windowHandle(window)));
    if (handle != reinterpret_cast<HWND>(-1)) {
      const LONG style = GetWindowLongA(handle, GWL_STYLE);
      EXPECT_TRUE(!maximizeBox || (style & WS_MAXIMIZEBOX) != 0) << "at failure point " << n;
      EXPECT_TRUE(!zoomed || IsZoomed(handle)) << "at failure point " << n;
      EXPECT_EQ(style & WS_CAPTION, WS_CAPTION) << "at failure point " << n;
      EXPECT_TRUE(menuRead == 0 || menuRead == menuValue) << "at failure point " << n;
      if (GetMenu(handle) != menu) DestroyMenu(menu);
    } else {
      EXPECT_EQ(menuRead, 0);
      EXPECT_FALSE(maximizeBox || zoomed);
      DestroyMenu(menu);
    }
    window.reset();
    EXPECT_EQ(win32test::liveWindows(), 0u) << "at failure point " << n;
    EXPECT_EQ(win32test::liveMenus(), 0u) << "at failure point " << n;
    EXPECT_EQ(host.liveObjects(), 0u) << "at failure point " << n;
    if (!reached) break;
  }
}

TEST_F(WindowPluginTest, SweepOverHostEntries) {
  Sweep(host(), [&](unsigned n) { host().failAnyEntry(static_cast<int>(n)); },
        [&] { return host().anyEntryFailed(); });
}

TEST_F(WindowPluginTest, SweepOverUser32Calls) {
  Sweep(host(), [](unsigned n) { win32test::failAnyUser32Call(n); }, [] { return win32test::user32CallFailed(); });
}

}  // namespace
