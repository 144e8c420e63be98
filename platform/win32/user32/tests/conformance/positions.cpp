#include "window_fixture.h"

namespace {

using Positions = WindowFixture;

RECT WindowRect(HWND window) {
  RECT r{};
  EXPECT_TRUE(GetWindowRect(window, &r)) << "error " << GetLastError();
  return r;
}

RECT ClientRect(HWND window) {
  RECT r{};
  EXPECT_TRUE(GetClientRect(window, &r)) << "error " << GetLastError();
  return r;
}

TEST_F(Positions, SetWindowPosMovesAndSizesInTheParent) {
  HWND parent = make(WS_POPUP);
  ASSERT_NE(parent, nullptr);
  ASSERT_TRUE(SetWindowPos(parent, nullptr, 30, 40, 300, 200, SWP_NOZORDER));
  HWND child = make(WS_CHILD, parent);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(SetWindowPos(child, nullptr, -1, 5, 102, 25, SWP_NOZORDER)) << "error " << GetLastError();
  const RECT outer = WindowRect(parent);
  const RECT inner = WindowRect(child);
  EXPECT_EQ(inner.left - outer.left, -1);
  EXPECT_EQ(inner.top - outer.top, 5);
  EXPECT_EQ(inner.right - inner.left, 102);
  EXPECT_EQ(inner.bottom - inner.top, 25);

  ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 50, 60, SWP_NOZORDER | SWP_NOMOVE));
  EXPECT_EQ(WindowRect(child).left - outer.left, -1) << "not moved";
  ASSERT_TRUE(SetWindowPos(child, nullptr, 7, 8, 0, 0, SWP_NOZORDER | SWP_NOSIZE));
  const RECT moved = WindowRect(child);
  EXPECT_EQ(moved.left - outer.left, 7);
  EXPECT_EQ(moved.right - moved.left, 50) << "not sized";
  EXPECT_EQ(moved.bottom - moved.top, 60);
}

TEST_F(Positions, APlainBorderIsOnePixelAround) {
  HWND parent = make(WS_POPUP);
  HWND plain = make(WS_CHILD, parent);
  HWND bordered = make(WS_CHILD | WS_BORDER, parent);
  ASSERT_NE(bordered, nullptr);
  ASSERT_TRUE(SetWindowPos(plain, nullptr, 0, 0, 102, 25, SWP_NOZORDER));
  ASSERT_TRUE(SetWindowPos(bordered, nullptr, 0, 0, 102, 25, SWP_NOZORDER));
  EXPECT_EQ(ClientRect(plain).right, 102);
  EXPECT_EQ(ClientRect(plain).bottom, 25);
  EXPECT_EQ(ClientRect(bordered).right, 100);
  EXPECT_EQ(ClientRect(bordered).bottom, 23);
  EXPECT_EQ(ClientRect(bordered).left, 0);
}

TEST_F(Positions, TheDesktopWindowStays) {
  HWND desktop = GetDesktopWindow();
  ASSERT_NE(desktop, nullptr);
  EXPECT_TRUE(IsWindow(desktop));
  EXPECT_FALSE(DestroyWindow(desktop));
  EXPECT_TRUE(IsWindow(desktop));
  // A child of the desktop is made and destroyed as any child is.
  HWND child = make(WS_CHILD | WS_BORDER, desktop);
  ASSERT_NE(child, nullptr) << "error " << GetLastError();
  EXPECT_TRUE(DestroyWindow(child));
}

}  // namespace
