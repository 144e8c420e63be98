// The test controls on Windows. A message box is a real one: a hook sees each box as it
// becomes active and presses the chosen button, or the box's default one. The tick clock
// is the system's.
#include <windows.h>

#include <cstring>

#include "rbhost/error.h"
#include "rbhost/test_controls.h"

namespace rbhost {

namespace {

constexpr char kDialogClass[] = "#32770";  // the window class of message boxes

int gAnswer = 0;

bool IsDialog(HWND window) {
  char name[sizeof kDialogClass + 1] = {};
  return GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, kDialogClass) == 0;
}

// The press arrives once the box's own message loop runs, which closes the box with it: a
// click of the chosen button when the box has it, else of its default button (which the box
// names, so the press does not depend on where the keyboard focus is yet), else Enter.
void Press(HWND box) {
  int button = gAnswer != 0 && GetDlgItem(box, gAnswer) != nullptr ? gAnswer : 0;
  if (button == 0) {
    const LRESULT defaultId = SendMessageA(box, DM_GETDEFID, 0, 0);
    if (HIWORD(defaultId) == DC_HASDEFID) button = LOWORD(defaultId);
  }
  if (HWND pressed = button != 0 ? GetDlgItem(box, button) : nullptr) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(pressed));
  } else {
    PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  }
}

class MessageBoxWatch {
 public:
  MessageBoxWatch() : hook_(SetWindowsHookExA(WH_CBT, &Watch, nullptr, GetCurrentThreadId())) {
    if (hook_ == nullptr) throw HostError("cannot watch for message boxes: SetWindowsHookExA failed");
  }
  ~MessageBoxWatch() { UnhookWindowsHookEx(hook_); }
  MessageBoxWatch(const MessageBoxWatch&) = delete;
  MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && IsDialog(reinterpret_cast<HWND>(wParam))) Press(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  HHOOK hook_;
};

}  // namespace

// Boxes are watched from the first answer on; before it, a box waits for its user.
void AnswerMessageBoxes(int button) {
  static MessageBoxWatch watch;
  gAnswer = button;
}

void UseVirtualClock(uint32_t) {
  throw HostError(
      "there is no virtual clock on Windows: plugin-host.exe runs on the system's tick clock "
      "(--virtual-clock is a control of the Linux host)");
}

void UseHostsFile(const std::string&) {
  throw HostError(
      "host look-ups on Windows read the system's hosts file "
      "(--hosts-file is a control of the Linux host)");
}

}  // namespace rbhost
