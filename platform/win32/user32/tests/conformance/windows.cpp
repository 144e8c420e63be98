#include "window_fixture.h"

namespace {

using Windows = WindowFixture;

TEST_F(Windows, StylesAsMade) {
  // An overlapped window always has a caption; every window but a child clips its siblings.
  struct Case {
    DWORD style;
    DWORD made;
  };
  const Case cases[] = {
      {WS_OVERLAPPED, WS_CAPTION | WS_CLIPSIBLINGS},
      {WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS},
      {WS_POPUP | WS_BORDER, WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS},
      {WS_POPUP | WS_MINIMIZEBOX, WS_POPUP | WS_MINIMIZEBOX | WS_CLIPSIBLINGS},
  };
  for (const Case& c : cases) {
    HWND window = make(c.style);
    ASSERT_NE(window, nullptr) << "error " << GetLastError();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), c.made) << std::hex << c.style;
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(Windows, StyleBitsChangeAloneAndReadBack) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr) << "error " << GetLastError();
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  for (LONG bit : {WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_BORDER}) {
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, style & ~bit), style);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), style & ~bit) << std::hex << bit;
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, style), style & ~bit);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), style);
  }
  const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
  EXPECT_EQ(SetWindowLongA(window, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW), exStyle);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
}

TEST_F(Windows, WindowLongsOfNoWindowOrNoIndex) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr) << "error " << GetLastError();
  ASSERT_TRUE(DestroyWindow(window));
  SetLastError(0);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  SetLastError(0);
  EXPECT_EQ(SetWindowLongA(nullptr, GWL_STYLE, WS_POPUP), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  HWND live = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(live, nullptr);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongA(live, 1000), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST_F(Windows, ChildrenGoWithTheirParent) {
  HWND parent = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(parent, nullptr);
  HWND child = make(WS_CHILD, parent);
  ASSERT_NE(child, nullptr) << "error " << GetLastError();
  HWND grandchild = make(WS_CHILD, child);
  ASSERT_NE(grandchild, nullptr) << "error " << GetLastError();
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)), static_cast<DWORD>(WS_CHILD));
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_FALSE(DestroyWindow(child));
}

TEST_F(Windows, ChildNeedsAParent) {
  SetLastError(0);
  EXPECT_EQ(make(WS_CHILD), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
}

}  // namespace
