// The keyboard focus: SetFocus moves it and tells both windows, GetFocus answers it.
#include "user32/focus.h"

#include "common/errors.h"
#include "common/system_library.h"
#include "user32/messages.h"
#include "user32/user_objects.h"

namespace win32::user32 {

HWND moveFocus(HWND window) {
  HWND previous = nullptr;
  {
    // This lock ends before the messages go out, so a handler that calls GetFocus or SetFocus can
    // take the same mutex, and GetFocus already answers the new window.
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    previous = objects.focus;
    if (previous == window) return previous;
    objects.focus = window;
  }
  // Each message carries the other window: the loser is told who gains the focus, and the winner
  // who lost it.
  if (previous != nullptr) sendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window != nullptr) sendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

}  // namespace win32::user32

extern "C" {

HWND WINAPI SetFocus(HWND hWnd) {
  return win32::guarded(HWND(nullptr), [&]() -> HWND {
    // Null skips the check because it is a valid request: it takes the focus away from every
    // window.
    if (hWnd != nullptr) {
      auto& objects = win32::user32::userObjects();
      std::lock_guard lock(objects.mutex);
      if (objects.window(hWnd) == nullptr) return win32::fail(ERROR_INVALID_WINDOW_HANDLE, HWND(nullptr));
    }
    // The check's lock is released by now, as moveFocus locks the same mutex itself.
    return win32::user32::moveFocus(hWnd);
  });
}

HWND WINAPI GetFocus(void) {
  return win32::guarded(HWND(nullptr), []() -> HWND {
    auto& objects = win32::user32::userObjects();
    std::lock_guard lock(objects.mutex);
    return objects.focus;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Focus("USER32", {
    WIN32_EXPORT(SetFocus),
    WIN32_EXPORT(GetFocus),
});

}  // namespace
