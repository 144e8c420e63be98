// The controls of windows, menus, window classes and message boxes.
#include <win32_test_windows.h>

#include <win32_seam/window_objects.h>

namespace win32test {

std::size_t liveWindows() { return win32::seam::liveWindows(); }
std::size_t liveMenus() { return win32::seam::liveMenus(); }
std::size_t registeredWindowClasses() { return win32::seam::registeredWindowClasses(); }

void answerMessageBoxes(int button) { win32::seam::answerMessageBoxes(button); }

std::vector<MessageBoxShown> messageBoxesShown() {
  std::vector<MessageBoxShown> shown;
  for (const win32::seam::MessageBoxShown& box : win32::seam::messageBoxesShown()) {
    shown.push_back({box.owner, box.text, box.caption, box.style, box.answer});
  }
  return shown;
}

}  // namespace win32test
