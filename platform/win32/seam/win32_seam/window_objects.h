// The seam's part of windows, menus, window classes and message boxes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32/types.h"
#include "win32_seam/seam.h"
#include "winuser.h"

namespace win32::seam {

WIN32_SEAM std::size_t liveWindows();
WIN32_SEAM std::size_t liveMenus();
WIN32_SEAM std::size_t registeredWindowClasses();

// A message box as it was shown.
struct MessageBoxShown {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
  int answer;
};

WIN32_SEAM void answerMessageBoxes(int button);
WIN32_SEAM std::vector<MessageBoxShown> messageBoxesShown();

}  // namespace win32::seam
