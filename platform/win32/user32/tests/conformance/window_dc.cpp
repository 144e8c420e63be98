// A window's device context: GetDC of a window belongs to it, as WindowFromDC tells, and
// is released with ReleaseDC; a memory device context belongs to no window.
#include "window_fixture.h"

namespace {

using WindowDeviceContexts = WindowFixture;

TEST_F(WindowDeviceContexts, WindowFromDCTellsTheWindow) {
  HWND window = make(WS_POPUP);
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr) << "error " << GetLastError();
  EXPECT_EQ(WindowFromDC(dc), window);
  EXPECT_EQ(ReleaseDC(window, dc), 1);

  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(WindowFromDC(memory), nullptr);
  EXPECT_TRUE(DeleteDC(memory));
}

TEST_F(WindowDeviceContexts, NoDeviceContextOfNoWindow) {
  HWND window = make(WS_POPUP);
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(GetDC(window), nullptr);
}

TEST_F(WindowDeviceContexts, TellTheScreensCapabilities) {
  HWND window = make(WS_POPUP);
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr) << "error " << GetLastError();
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  for (int index : {HORZRES, VERTRES, BITSPIXEL, PLANES}) {
    EXPECT_GT(GetDeviceCaps(screen, index), 0) << index;
    EXPECT_EQ(GetDeviceCaps(dc, index), GetDeviceCaps(screen, index)) << index;
  }
  ReleaseDC(nullptr, screen);
  ReleaseDC(window, dc);
}

}  // namespace
