// Messages: SendMessageA calls the window's procedure at once, CallWindowProcA calls the
// procedure a subclassing program kept, and DefWindowProcA answers what a window does not.
#include "user32/messages.h"

#include "common/errors.h"
#include "common/system_library.h"
#include "user32/user_objects.h"

namespace win32::user32 {

LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    const Window* target = objects.window(window);
    if (target == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, LRESULT(0));
    procedure = target->procedure;
  }
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

}  // namespace win32::user32

extern "C" {

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return win32::guarded(LRESULT(0), [&] { return win32::user32::sendMessage(hWnd, Msg, wParam, lParam); });
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return win32::guarded(LRESULT(0), [&]() -> LRESULT {
    return lpPrevWndFunc != nullptr ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
  });
}

// A window accepts being made; nothing else needs an answer of its own.
LRESULT WINAPI DefWindowProcA(HWND, UINT Msg, WPARAM, LPARAM) { return Msg == WM_NCCREATE ? TRUE : 0; }

}  // extern "C"

namespace {

const win32::SystemLibrary user32Messages("USER32", {
    WIN32_EXPORT(SendMessageA),
    WIN32_EXPORT(CallWindowProcA),
    WIN32_EXPORT(DefWindowProcA),
});

}  // namespace
