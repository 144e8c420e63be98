// MessageBoxA: the boxes it refuses, and the button a box answers when nobody presses one.
#include "../conformance.h"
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

// Windows answers 0 for a bad owner; Wine answers -1.
TEST_F(MessageBoxes, LINUX_ONLY(ABadOwnerAnswersZero)) {
  HWND gone = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(gone, nullptr) << "error " << GetLastError();
  ASSERT_TRUE(DestroyWindow(gone));
  EXPECT_EQ(MessageBoxA(gone, "text", "caption", MB_OKCANCEL), 0);
}

// Wine shows a box for a type outside the table and waits for a user that never comes.
TEST_F(MessageBoxes, LINUX_ONLY(ATypeOutsideTheTableIsRefused)) {
  const UINT styles[] = {7, MB_TYPEMASK, 7 | MB_ICONHAND | MB_DEFBUTTON2, MB_TYPEMASK | MB_HELP};
  for (UINT style : styles) {
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", style), 0) << "style " << style;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE)) << "style " << style;
  }
}

// Wine's box waits for a user; unanswered, a box answers its default button, the first one
// when MB_DEFBUTTONn names a button it does not have.
TEST_F(MessageBoxes, LINUX_ONLY(AnUnansweredBoxAnswersItsDefaultButton)) {
  HWND owner = make(WS_OVERLAPPEDWINDOW);
  ASSERT_NE(owner, nullptr) << "error " << GetLastError();
  struct Case {
    UINT style;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
      {MB_YESNO | MB_ICONEXCLAMATION, IDYES},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},
      {MB_OK | MB_DEFBUTTON4 | MB_ICONASTERISK, IDOK},
      {MB_YESNO | MB_HELP, IDYES},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.style), c.answer) << "style " << c.style;
    EXPECT_EQ(MessageBoxA(owner, "text", nullptr, c.style), c.answer) << "style " << c.style << ", owned";
  }
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL) << "no text, no caption";
}

}  // namespace
