// The test controls on Windows. A message box is a real one: a hook sees each box once it
// has made its buttons and presses the chosen button, or the box's default one. The tick
// clock is the system's.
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

// The box's default button: the one that says so. (DM_GETDEFID is no help here: Wine's
// boxes answer IDOK to it whatever their buttons until their message loop runs.)
HWND DefaultButton(HWND box) {
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return child;
  }
  return nullptr;
}

// The press arrives once the box's own message loop runs, which closes the box with it: a
// click of the chosen button when the box has it, else of its default button, else Enter.
void Press(HWND box) {
  HWND pressed = gAnswer != 0 ? GetDlgItem(box, gAnswer) : nullptr;
  if (pressed == nullptr) pressed = DefaultButton(box);
  if (pressed != nullptr) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(pressed), BN_CLICKED), reinterpret_cast<LPARAM>(pressed));
  } else {
    PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  }
}

class MessageBoxWatch {
 public:
  MessageBoxWatch() : hook_(SetWindowsHookExA(WH_CALLWNDPROCRET, &Watch, nullptr, GetCurrentThreadId())) {
    if (hook_ == nullptr) throw HostError("cannot watch for message boxes: SetWindowsHookExA failed");
  }
  ~MessageBoxWatch() { UnhookWindowsHookEx(hook_); }
  MessageBoxWatch(const MessageBoxWatch&) = delete;
  MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

 private:
  // After WM_INITDIALOG the box has its buttons and its default one. Its activation is no
  // such point: with other processes' windows coming and going it may come first.
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && IsDialog(call->hwnd)) Press(call->hwnd);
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
