// Windows: made on a registered class, destroyed with what they own (child and owned
// windows, the menu of a top-level window).
#include <memory>

#include "common/errors.h"
#include "common/system_library.h"
#include "user32/fault_points.h"
#include "user32/user_objects.h"

namespace {

using win32::fail;
using win32::user32::UserObjects;
using win32::user32::userObjects;
using win32::user32::Window;

// A window that is neither a child nor a pop-up is an overlapped window, which always has
// a caption; every window but a child clips its siblings.
DWORD styleAsMade(DWORD style) {
  if ((style & WS_CHILD) == 0) {
    style |= WS_CLIPSIBLINGS;
    if ((style & WS_POPUP) == 0) style |= WS_CAPTION;
  }
  return style;
}

// The windows below come first, then the window itself.
void destroyWindow(UserObjects& objects, Window& window) {
  for (HWND below : objects.windowsBelow(window.handle)) {
    if (Window* other = objects.window(below)) destroyWindow(objects, *other);
  }
  if (!window.isChild()) objects.removeMenu(reinterpret_cast<HMENU>(window.menu));
  --window.windowClass->windows;
  objects.removeWindow(window.handle);
}

}  // namespace

extern "C" {

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR, DWORD dwStyle, int, int, int, int,
                            HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID) {
  return win32::guarded(HWND(nullptr), [&]() -> HWND {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    auto windowClass = objects.findClass(lpClassName);
    if (windowClass == nullptr) return fail(ERROR_CANNOT_FIND_WND_CLASS, HWND(nullptr));
    const bool child = (dwStyle & WS_CHILD) != 0;
    if (hWndParent == nullptr && child) return fail(ERROR_TLW_WITH_WSCHILD, HWND(nullptr));
    if (hWndParent != nullptr && objects.window(hWndParent) == nullptr) {
      return fail(ERROR_INVALID_WINDOW_HANDLE, HWND(nullptr));
    }
    if (!child && hMenu != nullptr && !objects.isMenu(hMenu)) return fail(ERROR_INVALID_MENU_HANDLE, HWND(nullptr));
    if (win32::user32::failsNow("CreateWindowExA", ERROR_NOT_ENOUGH_MEMORY)) return HWND(nullptr);

    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->instance = hInstance;
    window->style = styleAsMade(dwStyle);
    window->exStyle = dwExStyle;
    window->parent = hWndParent;
    window->menu = reinterpret_cast<UINT_PTR>(hMenu);
    ++windowClass->windows;
    return objects.addWindow(std::move(window)).handle;
  });
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    Window* window = objects.window(hWnd);
    if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    destroyWindow(objects, *window);
    return TRUE;
  });
}

BOOL WINAPI IsWindow(HWND hWnd) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    return objects.window(hWnd) != nullptr;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Windows("USER32", {
    WIN32_EXPORT(CreateWindowExA),
    WIN32_EXPORT(DestroyWindow),
    WIN32_EXPORT(IsWindow),
});

}  // namespace
