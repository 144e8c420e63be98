// What the substitute's windows, menus and message boxes let a test see and choose: leak
// counts and the message boxes shown and their answers.
#include <win32_test_windows.h>

#include "test_support.h"

namespace {

class User32Control : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    windowsBefore_ = win32test::liveWindows();
    menusBefore_ = win32test::liveMenus();
    classesBefore_ = win32test::registeredWindowClasses();
  }
  void TearDown() override {
    EXPECT_EQ(win32test::liveWindows(), windowsBefore_) << "windows left";
    EXPECT_EQ(win32test::liveMenus(), menusBefore_) << "menus left";
    EXPECT_EQ(win32test::registeredWindowClasses(), classesBefore_) << "window classes left";
    Win32Test::TearDown();
  }

  static HWND makeWindow(const char* className, DWORD style = WS_OVERLAPPEDWINDOW) {
    return CreateWindowExA(0, className, "", style, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  static ATOM registerClass(const char* name) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass);
  }

  std::size_t windowsBefore_ = 0;
  std::size_t menusBefore_ = 0;
  std::size_t classesBefore_ = 0;
};

TEST_F(User32Control, CountsWhatIsAlive) {
  ASSERT_NE(registerClass("KzvCounted"), 0);
  EXPECT_EQ(win32test::registeredWindowClasses(), classesBefore_ + 1);
  HWND window = makeWindow("KzvCounted");
  HMENU menu = CreateMenu();
  EXPECT_EQ(win32test::liveWindows(), windowsBefore_ + 1);
  EXPECT_EQ(win32test::liveMenus(), menusBefore_ + 1);
  ASSERT_TRUE(SetMenu(window, menu));
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(win32test::liveWindows(), windowsBefore_);
  EXPECT_EQ(win32test::liveMenus(), menusBefore_);
  ASSERT_TRUE(UnregisterClassA("KzvCounted", nullptr));
}

// Each box is asked without an owner and with one; nobody presses a button, so a box
// answers the button the test chose, else its default button.
TEST_F(User32Control, MessageBoxesAreRecordedAndAnswered) {
  ASSERT_NE(registerClass("KzvBoxOwner"), 0);
  HWND owner = makeWindow("KzvBoxOwner");
  struct Case {
    UINT style;
    int chosen;  // 0: the box's default button
    int answer;
  };
  const Case cases[] = {
      {MB_OK, 0, IDOK},
      {MB_OKCANCEL, 0, IDOK},
      {MB_OKCANCEL, IDCANCEL, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, 0, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, 0, IDNO},
      {MB_YESNO | MB_ICONEXCLAMATION, 0, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, 0, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, 0, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON3, 0, IDYES},             // no third button: the first
      {MB_YESNO | MB_DEFBUTTON4, 0, IDYES},             // no fourth button: the first
      {MB_OK | MB_DEFBUTTON4 | MB_ICONASTERISK, 0, IDOK},
      {MB_ABORTRETRYIGNORE, IDIGNORE, IDIGNORE},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, 0, IDIGNORE},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, 0, IDCANCEL},
      {MB_RETRYCANCEL | MB_HELP, 0, IDRETRY},
      {MB_YESNO | MB_HELP, 0, IDYES},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, 0, IDCONTINUE},
      {MB_YESNO, IDCANCEL, IDYES},                      // not a button of the box: its default
  };
  for (const Case& c : cases) {
    win32test::reset();
    win32test::answerMessageBoxes(c.chosen);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "title", c.style), c.answer) << std::hex << c.style;
    EXPECT_EQ(MessageBoxA(owner, "text", nullptr, c.style), c.answer) << std::hex << c.style << ", owned";
    const auto shown = win32test::messageBoxesShown();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& box : shown) {
      EXPECT_EQ(box.style, c.style);
      EXPECT_EQ(box.answer, c.answer);
    }
    EXPECT_EQ(shown[1].owner, owner);
  }
  ASSERT_TRUE(DestroyWindow(owner));
  ASSERT_TRUE(UnregisterClassA("KzvBoxOwner", nullptr));
}

TEST_F(User32Control, MessageBoxRecordsOwnerTextAndTitle) {
  ASSERT_NE(registerClass("KzvOwner"), 0);
  HWND owner = makeWindow("KzvOwner");
  EXPECT_EQ(MessageBoxA(owner, "line one\r\nline two", "Title", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
  const auto shown = win32test::messageBoxesShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].owner, owner);
  EXPECT_EQ(shown[0].text, "line one\r\nline two");
  EXPECT_EQ(shown[0].caption, "Title");
  EXPECT_EQ(shown[1].owner, nullptr);
  EXPECT_EQ(shown[1].text, "");
  EXPECT_EQ(shown[1].caption, "Error");  // the system's title for a box without one
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL) << "no text, no caption";

  ASSERT_TRUE(DestroyWindow(owner));
  SetLastError(0);
  EXPECT_EQ(MessageBoxA(owner, "text", nullptr, MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  ASSERT_TRUE(UnregisterClassA("KzvOwner", nullptr));
  win32test::reset();
  EXPECT_TRUE(win32test::messageBoxesShown().empty());
}

TEST_F(User32Control, MessageBoxStyleOutsideTheButtonSetsShowsNothing) {
  for (UINT type = 7; type <= 15; ++type) {
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, type), 0) << type;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
  }
  EXPECT_TRUE(win32test::messageBoxesShown().empty());
}

}  // namespace
