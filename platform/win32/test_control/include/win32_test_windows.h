// Control of the Win32 substitute's windows, menus and message boxes for tests: leak
// counts, the answers message boxes give and what they showed. Plug-in code never includes
// this header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32_test_control.h"
#include "winuser.h"

namespace win32test {

// Leak checks: windows, menus and window classes alive in the process. The classes counted
// are those programs registered: a system library's own, such as the common controls'
// (their instance is the library), stay for the process as on Windows.
std::size_t liveWindows();
std::size_t liveMenus();
std::size_t registeredWindowClasses();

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
void answerMessageBoxes(int button);
std::vector<MessageBoxShown> messageBoxesShown();

}  // namespace win32test
