#include "window_fixture.h"

namespace {

using Menus = WindowFixture;

TEST_F(Menus, SetMenuReplacesWithoutDestroying) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetMenu(window), nullptr);
  HMENU first = CreateMenu();
  HMENU second = CreateMenu();
  ASSERT_NE(first, nullptr) << "error " << GetLastError();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(IsMenu(first));

  EXPECT_TRUE(SetMenu(window, first)) << "error " << GetLastError();
  EXPECT_EQ(GetMenu(window), first);
  EXPECT_TRUE(SetMenu(window, second));
  EXPECT_EQ(GetMenu(window), second);
  EXPECT_TRUE(IsMenu(first));
  EXPECT_TRUE(SetMenu(window, nullptr));
  EXPECT_EQ(GetMenu(window), nullptr);
  EXPECT_TRUE(IsMenu(second));

  EXPECT_TRUE(DestroyMenu(first));
  EXPECT_TRUE(DestroyMenu(second));
  EXPECT_FALSE(IsMenu(first));
  SetLastError(0);
  EXPECT_FALSE(DestroyMenu(first));
  ExpectLastError(ERROR_INVALID_MENU_HANDLE, ERROR_SUCCESS);
}

TEST_F(Menus, WindowTakesItsMenuAlong) {
  HMENU atCreation = CreateMenu();
  HWND window = make(WS_OVERLAPPEDWINDOW, nullptr, atCreation);
  ASSERT_NE(window, nullptr) << "error " << GetLastError();
  EXPECT_EQ(GetMenu(window), atCreation);
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_FALSE(IsMenu(atCreation));

  HMENU set = CreateMenu();
  HWND other = make(WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(SetMenu(other, set));
  EXPECT_TRUE(DestroyWindow(other));
  EXPECT_FALSE(IsMenu(set));
}

TEST_F(Menus, OnlyMenusOnTopLevelWindows) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr);
  HMENU destroyed = CreateMenu();
  ASSERT_TRUE(DestroyMenu(destroyed));
  SetLastError(0);
  EXPECT_FALSE(SetMenu(window, destroyed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_EQ(GetMenu(window), nullptr);
  // A window is not a menu.
  EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(window)));
  EXPECT_FALSE(SetMenu(window, reinterpret_cast<HMENU>(window)));

  HWND child = make(WS_CHILD, window);
  ASSERT_NE(child, nullptr);
  HMENU menu = CreateMenu();
  EXPECT_FALSE(SetMenu(child, menu));
  EXPECT_TRUE(DestroyMenu(menu));
}

TEST_F(Menus, ARefusedMenuLeavesTheMenuThere) {
  HWND window = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(window, nullptr);
  HMENU menu = CreateMenu();
  ASSERT_TRUE(SetMenu(window, menu)) << "error " << GetLastError();
  HMENU destroyed = CreateMenu();
  ASSERT_TRUE(DestroyMenu(destroyed));
  EXPECT_FALSE(SetMenu(window, destroyed));
  EXPECT_FALSE(SetMenu(window, reinterpret_cast<HMENU>(window)));
  EXPECT_EQ(GetMenu(window), menu);
}

}  // namespace
