#include "message_log.h"

namespace {

using Focus = MessageLog;

TEST_F(Focus, SetFocusTellsBothWindows) {
  watched() = {WM_SETFOCUS, WM_KILLFOCUS};
  HWND parent = make(WS_POPUP | WS_VISIBLE);
  ASSERT_NE(parent, nullptr);
  HWND first = make(WS_CHILD | WS_VISIBLE, parent);
  HWND second = make(WS_CHILD | WS_VISIBLE, parent);
  ASSERT_NE(second, nullptr);
  SetFocus(first);
  ASSERT_EQ(GetFocus(), first);
  log().clear();
  EXPECT_EQ(SetFocus(second), first);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(log(), (std::vector<Received>{{first, WM_KILLFOCUS, reinterpret_cast<WPARAM>(second)},
                                          {second, WM_SETFOCUS, reinterpret_cast<WPARAM>(first)}}));
  log().clear();
  EXPECT_EQ(SetFocus(second), second);
  EXPECT_TRUE(log().empty()) << "no change, nothing told";
}

TEST_F(Focus, TheFocusOfADestroyedWindowGoesToItsParent) {
  HWND parent = make(WS_POPUP | WS_VISIBLE);
  ASSERT_NE(parent, nullptr);
  HWND child = make(WS_CHILD | WS_VISIBLE, parent);
  SetFocus(child);
  ASSERT_EQ(GetFocus(), child);
  ASSERT_TRUE(DestroyWindow(child));
  EXPECT_EQ(GetFocus(), parent);
}

TEST_F(Focus, SetFocusOnNoWindow) {
  HWND window = make(WS_POPUP);
  ASSERT_TRUE(DestroyWindow(window));
  SetLastError(0);
  EXPECT_EQ(SetFocus(window), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Focus, EnableWindowAnswersWhetherItWasDisabled) {
  watched() = {WM_ENABLE};
  HWND parent = make(WS_POPUP | WS_VISIBLE);
  HWND child = make(WS_CHILD | WS_VISIBLE, parent);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(IsWindowEnabled(child));
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & WS_DISABLED, WS_DISABLED);
  EXPECT_TRUE(EnableWindow(child, FALSE)) << "disabled already";
  EXPECT_TRUE(EnableWindow(child, TRUE));
  EXPECT_TRUE(IsWindowEnabled(child));
  // WM_ENABLE tells each change, and only a change.
  EXPECT_EQ(log(), (std::vector<Received>{{child, WM_ENABLE, FALSE}, {child, WM_ENABLE, TRUE}}));
}

}  // namespace
