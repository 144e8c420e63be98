#include "message_log.h"

namespace {

using Messages = MessageLog;

TEST_F(Messages, CreationAndDestructionInWindowsOrder) {
  watched() = {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY};
  HWND parent = make(WS_POPUP);
  ASSERT_NE(parent, nullptr) << "error " << GetLastError();
  HWND child = make(WS_CHILD, parent);
  ASSERT_NE(child, nullptr) << "error " << GetLastError();
  EXPECT_EQ(log(),
            (std::vector<Received>{
                {parent, WM_NCCREATE, 0}, {parent, WM_CREATE, 0}, {child, WM_NCCREATE, 0}, {child, WM_CREATE, 0}}));
  log().clear();
  ASSERT_TRUE(DestroyWindow(parent)) << "error " << GetLastError();
  // The window itself is told first, its children go, then it is gone.
  EXPECT_EQ(log(),
            (std::vector<Received>{
                {parent, WM_DESTROY, 0}, {child, WM_DESTROY, 0}, {child, WM_NCDESTROY, 0}, {parent, WM_NCDESTROY, 0}}));
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(Messages, AProcedureMayRefuseItsWindow) {
  watched() = {WM_DESTROY, WM_NCDESTROY};
  answers().create = -1;
  EXPECT_EQ(make(WS_POPUP), nullptr);
  // A window refused by WM_CREATE never lived: it is only told WM_NCDESTROY.
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].message, static_cast<UINT>(WM_NCDESTROY));
  answers() = {};
  answers().ncCreate = FALSE;
  EXPECT_EQ(make(WS_POPUP), nullptr);
}

TEST_F(Messages, SendMessageReachesTheProcedureAndAnswersForIt) {
  watched() = {WM_USER + 1};
  HWND window = make(WS_POPUP);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 7, 0), 0);
  EXPECT_EQ(log(), (std::vector<Received>{{window, WM_USER + 1, 7}}));
  ASSERT_TRUE(DestroyWindow(window));
  SetLastError(0);
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// A subclassing procedure answers WM_USER + 2 itself and hands the rest on.
WNDPROC gReplaced = nullptr;
LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 2) return 42;
  return CallWindowProcA(gReplaced, window, message, wParam, lParam);
}

TEST_F(Messages, SubclassingChainsToTheReplacedProcedure) {
  watched() = {WM_USER + 1};
  HWND window = make(WS_POPUP);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC)), &Procedure);
  for (auto [get, set] : {std::pair{GetWindowLongA, SetWindowLongA}, std::pair{GetWindowLongW, SetWindowLongW}}) {
    gReplaced = reinterpret_cast<WNDPROC>(set(window, GWL_WNDPROC, reinterpret_cast<LONG>(&Subclass)));
    ASSERT_NE(gReplaced, nullptr) << "error " << GetLastError();
    EXPECT_EQ(reinterpret_cast<WNDPROC>(get(window, GWL_WNDPROC)), &Subclass);
    EXPECT_EQ(SendMessageA(window, WM_USER + 2, 0, 0), 42);
    log().clear();
    SendMessageA(window, WM_USER + 1, 3, 0);
    EXPECT_EQ(log(), (std::vector<Received>{{window, WM_USER + 1, 3}})) << "handed on to the class's procedure";
    set(window, GWL_WNDPROC, reinterpret_cast<LONG>(gReplaced));
    EXPECT_EQ(SendMessageA(window, WM_USER + 2, 0, 0), 0) << "the class's procedure again";
  }
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC)), &Procedure);
}

TEST_F(Messages, UserDataAndInstanceOfAWindow) {
  HWND window = make(WS_POPUP);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetWindowLongA(window, GWL_HINSTANCE), reinterpret_cast<LONG>(GetModuleHandleA(nullptr)));
  EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), 0);
  EXPECT_EQ(SetWindowLongA(window, GWL_USERDATA, 1234), 0);
  EXPECT_EQ(SetWindowLongW(window, GWL_USERDATA, 5678), 1234);
  EXPECT_EQ(GetWindowLongW(window, GWL_USERDATA), 5678);
  EXPECT_EQ(GetWindowLongA(window, GWL_USERDATA), 5678);
}

}  // namespace
