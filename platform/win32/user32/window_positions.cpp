// Where windows are: SetWindowPos moves and sizes a window within its parent's client
// area (top-level windows on the screen), GetWindowRect answers screen coordinates and
// GetClientRect the area inside the frame. Only a plain border (WS_BORDER) has a width
// here; no message tells a window of its new place.
#include "common/errors.h"
#include "common/system_library.h"
#include "user32/user_objects.h"

namespace {

using win32::fail;
using win32::user32::UserObjects;
using win32::user32::userObjects;
using win32::user32::Window;

// The screen position of the window's top-left corner; the caller holds the lock.
POINT screenOrigin(const UserObjects& objects, const Window& window) {
  POINT origin{window.placement.left, window.placement.top};
  const Window* parent = window.isChild() ? objects.window(window.parent) : nullptr;
  if (parent != nullptr) {
    const POINT parentOrigin = screenOrigin(objects, *parent);
    origin.x += parentOrigin.x + parent->frame();
    origin.y += parentOrigin.y + parent->frame();
  }
  return origin;
}

template <class Body>
BOOL onWindow(HWND hWnd, Body body) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    Window* window = objects.window(hWnd);
    if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    return body(objects, *window);
  });
}

}  // namespace

extern "C" {

// The Z order is not kept: hWndInsertAfter changes nothing.
BOOL WINAPI SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags) {
  return onWindow(hWnd, [&](UserObjects&, Window& window) -> BOOL {
    RECT& place = window.placement;
    if ((uFlags & SWP_NOMOVE) == 0) {
      const LONG width = place.right - place.left;
      const LONG height = place.bottom - place.top;
      place = {X, Y, X + width, Y + height};
    }
    if ((uFlags & SWP_NOSIZE) == 0) {
      place.right = place.left + (cx > 0 ? cx : 0);
      place.bottom = place.top + (cy > 0 ? cy : 0);
    }
    if ((uFlags & SWP_SHOWWINDOW) != 0) window.style |= WS_VISIBLE;
    if ((uFlags & SWP_HIDEWINDOW) != 0) window.style &= ~WS_VISIBLE;
    return TRUE;
  });
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  return onWindow(hWnd, [&](UserObjects& objects, Window& window) -> BOOL {
    if (lpRect == nullptr) return fail(ERROR_NOACCESS, FALSE);
    const POINT origin = screenOrigin(objects, window);
    *lpRect = {origin.x, origin.y, origin.x + (window.placement.right - window.placement.left),
               origin.y + (window.placement.bottom - window.placement.top)};
    return TRUE;
  });
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  return onWindow(hWnd, [&](UserObjects&, Window& window) -> BOOL {
    if (lpRect == nullptr) return fail(ERROR_NOACCESS, FALSE);
    const LONG inside = 2 * window.frame();
    const LONG width = window.placement.right - window.placement.left - inside;
    const LONG height = window.placement.bottom - window.placement.top - inside;
    *lpRect = {0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Positions("USER32", {
    WIN32_EXPORT(SetWindowPos),
    WIN32_EXPORT(GetWindowRect),
    WIN32_EXPORT(GetClientRect),
});

}  // namespace
