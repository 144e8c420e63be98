// MessageBoxA: the boxes it refuses.
#include "conformance.h"
#include "window_fixture.h"

namespace {

using MessageBoxes = WindowFixture;

TEST_F(MessageBoxes, User32ExportsIt) { EXPECT_NE(exportOf("USER32", "MessageBoxA"), nullptr); }

// An owner that is no window any more shows no box.
TEST_F(MessageBoxes, ABadOwnerIsRefused) {
  HWND gone = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(gone, nullptr) << "error " << GetLastError();
  ASSERT_TRUE(DestroyWindow(gone));
  SetLastError(0);
  const int answer = MessageBoxA(gone, "text", "caption", MB_OK);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << "answer " << answer;
}

// MessageBoxA answers 0 when it fails, here for an owner that is no window; Wine answers -1.
TEST_F(MessageBoxes, LINUX_ONLY(ABadOwnerAnswersZero)) {
  HWND gone = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(gone, nullptr) << "error " << GetLastError();
  ASSERT_TRUE(DestroyWindow(gone));
  EXPECT_EQ(MessageBoxA(gone, "text", "caption", MB_OKCANCEL), 0);
}

// Windows refuses a type outside the button sets with 0 and ERROR_INVALID_MSGBOX_STYLE; Wine
// shows a box for it, and the call waits for a user that never comes.
TEST_F(MessageBoxes, LINUX_ONLY(ATypeOutsideTheTableIsRefused)) {
  const UINT styles[] = {7, MB_TYPEMASK, 7 | MB_ICONHAND | MB_DEFBUTTON2, MB_TYPEMASK | MB_HELP};
  for (UINT style : styles) {
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", style), 0) << "style " << style;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE)) << "style " << style;
  }
}

}  // namespace
