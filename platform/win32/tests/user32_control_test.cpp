// What the substitute's windows, menus and message boxes let a test see and choose: leak
// counts, the message boxes shown and their answers, and injected failures.
#include <win32_test_windows.h>

#include "test_support.h"

namespace {

class User32Control : public Win32Test {
 protected:
  // The counts are taken after the reset and serve as a base line, so the tests compare
  // differences and need not start from zero.
  void SetUp() override {
    Win32Test::SetUp();
    windowsBefore_ = win32test::liveWindows();
    menusBefore_ = win32test::liveMenus();
    classesBefore_ = win32test::registeredWindowClasses();
  }
  // Compared before the base class resets the substitute, so that what the test left is still
  // counted.
  void TearDown() override {
    EXPECT_EQ(win32test::liveWindows(), windowsBefore_) << "windows left";
    EXPECT_EQ(win32test::liveMenus(), menusBefore_) << "menus left";
    EXPECT_EQ(win32test::registeredWindowClasses(), classesBefore_) << "window classes left";
    Win32Test::TearDown();
  }

  // A top-level window without owner or menu. The class must be registered first, and the caller
  // destroys the window.
  static HWND makeWindow(const char* className, DWORD style = WS_OVERLAPPEDWINDOW) {
    return CreateWindowExA(0, className, "", style, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  // The class is registered without an instance, which is why the tests pass null to
  // UnregisterClassA. Its windows must be destroyed before it can be unregistered.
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
  // From here the menu belongs to the window and goes with it, so both counts drop after
  // DestroyWindow without a call of DestroyMenu.
  ASSERT_TRUE(SetMenu(window, menu));
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(win32test::liveWindows(), windowsBefore_);
  EXPECT_EQ(win32test::liveMenus(), menusBefore_);
  ASSERT_TRUE(UnregisterClassA("KzvCounted", nullptr));
}

TEST_F(User32Control, MessageBoxesAreRecordedAndAnswered) {
  struct Case {
    UINT style;
    int chosen;  // 0: the box's default button
    int answer;
  };
  // The default button is counted by position: MB_YESNOCANCEL has Yes, No and Cancel, so
  // MB_DEFBUTTON3 answers IDCANCEL. A chosen answer comes before the default if the box has that
  // button.
  const Case cases[] = {
      {MB_OK, 0, IDOK},
      {MB_OKCANCEL, 0, IDOK},
      {MB_OKCANCEL, IDCANCEL, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, 0, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, 0, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, 0, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON4, 0, IDYES},           // no fourth button: the first
      {MB_ABORTRETRYIGNORE, IDIGNORE, IDIGNORE},
      {MB_RETRYCANCEL | MB_HELP, 0, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, 0, IDCONTINUE},
      {MB_YESNO, IDCANCEL, IDYES},                    // not a button of the box: its default
  };
  for (const Case& c : cases) {
    // Empties the record of the last round, so each case finds exactly one box.
    win32test::reset();
    win32test::answerMessageBoxes(c.chosen);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "title", c.style), c.answer) << std::hex << c.style;
    const auto shown = win32test::messageBoxesShown();
    ASSERT_EQ(shown.size(), 1u);
    // The style is recorded whole, with the icon and default button bits.
    EXPECT_EQ(shown[0].style, c.style);
    EXPECT_EQ(shown[0].answer, c.answer);
  }
}

TEST_F(User32Control, MessageBoxRecordsOwnerTextAndTitle) {
  ASSERT_NE(registerClass("KzvOwner"), 0);
  HWND owner = makeWindow("KzvOwner");
  EXPECT_EQ(MessageBoxA(owner, "line one\r\nline two", "Title", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDOK);
  const auto shown = win32test::messageBoxesShown();
  // Stops here on a wrong count, as the lines below index both entries.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].owner, owner);
  EXPECT_EQ(shown[0].text, "line one\r\nline two");
  EXPECT_EQ(shown[0].caption, "Title");
  EXPECT_EQ(shown[1].owner, nullptr);
  EXPECT_EQ(shown[1].text, "");
  EXPECT_EQ(shown[1].caption, "Error");  // the system's title for a box without one

  // The handle is kept after its window is gone, to show that a box with a dead owner fails with
  // an error instead of appearing without one.
  ASSERT_TRUE(DestroyWindow(owner));
  SetLastError(0);
  EXPECT_EQ(MessageBoxA(owner, "text", nullptr, MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  ASSERT_TRUE(UnregisterClassA("KzvOwner", nullptr));
  win32test::reset();
  EXPECT_TRUE(win32test::messageBoxesShown().empty());
}

TEST_F(User32Control, MessageBoxStyleOutsideTheButtonSetsShowsNothing) {
  // The low four bits of the style choose the buttons. 0 to 6 are defined, MB_CANCELTRYCONTINUE
  // being the last, so 7 to 15 are the values left over.
  for (UINT type = 7; type <= 15; ++type) {
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, type), 0) << type;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
  }
  EXPECT_TRUE(win32test::messageBoxesShown().empty());
}

// Each call cleans up what it made, so that the case can call it again.
struct Failable {
  // The name by which failUser32Call finds the function.
  const char* function;
  // Answers false when the function fails, and leaves the last error as that function set it.
  bool (*call)(HWND window);
  // The error expected when the failure is armed without one.
  DWORD usualError;
};

bool RegistersAClass(HWND) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "KzvOther";
  // && stops at a failed registration, so no cleanup call can replace the last error the test
  // reads. The helpers below that make something work in the same way.
  return RegisterClassA(&windowClass) != 0 && UnregisterClassA("KzvOther", nullptr);
}
// Needs the class "KzvFailing", which the calling test registers.
bool MakesAWindow(HWND) {
  HWND window = CreateWindowExA(0, "KzvFailing", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  return window != nullptr && DestroyWindow(window);
}
bool MakesAMenu(HWND) {
  HMENU menu = CreateMenu();
  return menu != nullptr && DestroyMenu(menu);
}
// 0 is the sign of failure here, so the window must have a style other than 0; makeWindow's
// default provides one.
bool ReadsTheStyle(HWND window) { return GetWindowLongA(window, GWL_STYLE) != 0; }
// SetWindowLongA answers the previous style. The one written is not 0 either, so the next call can
// still tell success from failure.
bool WritesTheStyle(HWND window) { return SetWindowLongA(window, GWL_STYLE, WS_OVERLAPPEDWINDOW) != 0; }
// Taking the menu from a window that has none succeeds, so the call can be repeated.
bool SetsNoMenu(HWND window) { return SetMenu(window, nullptr) != 0; }
bool ShowsABox(HWND) { return MessageBoxA(nullptr, "", "", MB_OK) != 0; }

const Failable kFailable[] = {
    {"RegisterClassA", RegistersAClass, ERROR_NOT_ENOUGH_MEMORY},
    {"CreateWindowExA", MakesAWindow, ERROR_NOT_ENOUGH_MEMORY},
    {"CreateMenu", MakesAMenu, ERROR_NOT_ENOUGH_MEMORY},
    {"GetWindowLongA", ReadsTheStyle, ERROR_ACCESS_DENIED},
    {"SetWindowLongA", WritesTheStyle, ERROR_ACCESS_DENIED},
    {"SetMenu", SetsNoMenu, ERROR_NOT_ENOUGH_MEMORY},
    {"MessageBoxA", ShowsABox, ERROR_NOT_ENOUGH_MEMORY},
};

TEST_F(User32Control, FailableFunctionsFailWhenArmed) {
  ASSERT_NE(registerClass("KzvFailing"), 0);
  HWND window = makeWindow("KzvFailing");
  ASSERT_NE(window, nullptr);
  for (const Failable& c : kFailable) {
    // The first call works, the second fails with the usual error, the third works again.
    win32test::failCall(c.function, 2);
    EXPECT_TRUE(c.call(window)) << c.function;
    SetLastError(0);
    EXPECT_FALSE(c.call(window)) << c.function;
    EXPECT_EQ(GetLastError(), c.usualError) << c.function;
    EXPECT_TRUE(c.call(window)) << c.function;

    win32test::failCall(c.function, 1, ERROR_ACCESS_DENIED + 1000);
    EXPECT_FALSE(c.call(window)) << c.function;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED + 1000)) << c.function;
  }
  ASSERT_TRUE(DestroyWindow(window));
  ASSERT_TRUE(UnregisterClassA("KzvFailing", nullptr));
}

TEST_F(User32Control, AnyFailableCallByCount) {
  ASSERT_NE(registerClass("KzvFailing"), 0);
  win32test::failAnyCall(3);
  EXPECT_TRUE(MakesAMenu(nullptr));
  EXPECT_TRUE(MakesAWindow(nullptr));
  EXPECT_FALSE(win32test::callFailed());
  EXPECT_FALSE(ShowsABox(nullptr));
  EXPECT_TRUE(win32test::callFailed());
  EXPECT_TRUE(ShowsABox(nullptr));
  EXPECT_EQ(win32test::failableCalls(), 4u);
  // Functions that never fail on a live window are not counted.
  HWND window = makeWindow("KzvFailing");
  EXPECT_TRUE(ShowWindow(window, SW_SHOW) == FALSE && IsWindowVisible(window));
  EXPECT_EQ(win32test::failableCalls(), 5u);
  ASSERT_TRUE(DestroyWindow(window));
  ASSERT_TRUE(UnregisterClassA("KzvFailing", nullptr));
}

}  // namespace
