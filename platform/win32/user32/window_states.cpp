// Shown, hidden, minimized, maximized, restored, enabled and disabled, as the style bits
// WS_VISIBLE, WS_MINIMIZE, WS_MAXIMIZE and WS_DISABLED hold them. A window minimized from
// maximized is restored to maximized, as Windows does.
#include "common/errors.h"
#include "common/system_library.h"
#include "user32/focus.h"
#include "user32/messages.h"
#include "user32/user_objects.h"

namespace {

using win32::fail;
using win32::user32::userObjects;
using win32::user32::Window;

void minimize(Window& window) {
  if ((window.style & WS_MINIMIZE) == 0) window.restoreToMaximized = (window.style & WS_MAXIMIZE) != 0;
  window.style = (window.style | WS_MINIMIZE) & ~WS_MAXIMIZE;
}

void maximize(Window& window) { window.style = (window.style | WS_MAXIMIZE) & ~WS_MINIMIZE; }

void restore(Window& window) {
  const bool toMaximized = (window.style & WS_MINIMIZE) != 0 && window.restoreToMaximized;
  window.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (toMaximized) window.style |= WS_MAXIMIZE;
}

void leaveAsIs(Window&) {}

// What each command does besides showing the window (every command but SW_HIDE shows it).
void (*const kCommands[])(Window&) = {
    leaveAsIs,  // SW_HIDE
    restore,    // SW_SHOWNORMAL
    minimize,   // SW_SHOWMINIMIZED
    maximize,   // SW_SHOWMAXIMIZED
    leaveAsIs,  // SW_SHOWNOACTIVATE
    leaveAsIs,  // SW_SHOW
    minimize,   // SW_MINIMIZE
    minimize,   // SW_SHOWMINNOACTIVE
    leaveAsIs,  // SW_SHOWNA
    restore,    // SW_RESTORE
    restore,    // SW_SHOWDEFAULT
    minimize,   // SW_FORCEMINIMIZE
};

template <DWORD Bit>
BOOL hasStyleBit(HWND hWnd) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    const Window* window = objects.window(hWnd);
    if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    return (window->style & Bit) != 0;
  });
}

}  // namespace

extern "C" {

// Answers whether the window was visible before.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    Window* window = objects.window(hWnd);
    if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (nCmdShow < 0 || nCmdShow >= static_cast<int>(std::size(kCommands))) return fail(ERROR_INVALID_PARAMETER, FALSE);
    const BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
    kCommands[nCmdShow](*window);
    if (nCmdShow == SW_HIDE) {
      window->style &= ~WS_VISIBLE;
    } else {
      window->style |= WS_VISIBLE;
    }
    return wasVisible;
  });
}

// Answers whether the window was disabled before. A change is told with WM_ENABLE; a
// window disabled while it has the focus loses it.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    bool wasDisabled = false;
    bool loseFocus = false;
    {
      auto& objects = userObjects();
      std::lock_guard lock(objects.mutex);
      Window* window = objects.window(hWnd);
      if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
      wasDisabled = (window->style & WS_DISABLED) != 0;
      if (wasDisabled == (bEnable == FALSE)) return wasDisabled;
      window->style = bEnable ? window->style & ~WS_DISABLED : window->style | WS_DISABLED;
      loseFocus = !bEnable && objects.focus == hWnd;
    }
    if (loseFocus) win32::user32::moveFocus(nullptr);
    win32::user32::sendMessage(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
  });
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    const Window* window = objects.window(hWnd);
    if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    return (window->style & WS_DISABLED) == 0;
  });
}

BOOL WINAPI IsIconic(HWND hWnd) { return hasStyleBit<WS_MINIMIZE>(hWnd); }
BOOL WINAPI IsZoomed(HWND hWnd) { return hasStyleBit<WS_MAXIMIZE>(hWnd); }
BOOL WINAPI IsWindowVisible(HWND hWnd) { return hasStyleBit<WS_VISIBLE>(hWnd); }

}  // extern "C"

namespace {

const win32::SystemLibrary user32States("USER32", {
    WIN32_EXPORT(ShowWindow),
    WIN32_EXPORT(IsIconic),
    WIN32_EXPORT(IsZoomed),
    WIN32_EXPORT(IsWindowVisible),
    WIN32_EXPORT(EnableWindow),
    WIN32_EXPORT(IsWindowEnabled),
});

}  // namespace
