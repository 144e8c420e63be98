// Control of the Win32 substitute's windows, menus and message boxes for tests: leak
// counts, the answers message boxes give, what they showed, and injected failures. Plug-in
// code never includes this header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32_test_control.h"
#include "winuser.h"

namespace win32test {

// Leak checks: windows, menus and window classes alive in the process.
WIN32_TEST_API std::size_t liveWindows();
WIN32_TEST_API std::size_t liveMenus();
WIN32_TEST_API std::size_t registeredWindowClasses();

// A message box as it was shown: its owner, text, title (the system's "Error" when none
// was given), style, and the button that closed it.
struct MessageBoxShown {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
  int answer;
};

// The button the next message boxes are closed with (IDOK, IDCANCEL, ...); a box that does
// not show that button, and every box while the answer is 0 (the default), is closed with
// its default button. reset() brings back 0 and forgets the boxes shown.
WIN32_TEST_API void answerMessageBoxes(int button);
WIN32_TEST_API std::vector<MessageBoxShown> messageBoxesShown();

// Fault points of user32's failable functions: RegisterClassA, CreateWindowExA,
// CreateMenu, GetWindowLongA, SetWindowLongA, GetWindowLongW, SetWindowLongW, SetMenu,
// MessageBoxA, GetKeyboardLayout and GetKeyboardLayoutNameA. A failed call answers as
// Windows answers that failure, with `error` as its last error (0: the error Windows gives
// for the usual failure of that function). reset() disarms them.
WIN32_TEST_API void failUser32Call(const std::string& function, unsigned n, DWORD error = 0);  // its n-th call from now
WIN32_TEST_API void failAnyUser32Call(unsigned n, DWORD error = 0);  // the n-th failable call from now; 0 cancels
WIN32_TEST_API unsigned user32FailableCalls();  // failable calls since the last failAnyUser32Call or reset
WIN32_TEST_API bool user32CallFailed();         // an armed failure happened since failAnyUser32Call

}  // namespace win32test
