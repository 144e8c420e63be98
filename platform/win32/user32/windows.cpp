// Windows: made on a registered class with WM_NCCREATE and WM_CREATE, destroyed with what
// they own (child and owned windows, the menu of a top-level window) after WM_DESTROY and
// before WM_NCDESTROY, as Windows orders them.
#include <memory>
#include <vector>

#include "common/errors.h"
#include "common/system_library.h"
#include "common/fault_points.h"
#include "user32/focus.h"
#include "user32/messages.h"
#include "user32/user_objects.h"

namespace {

using win32::fail;
using win32::user32::sendMessage;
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

// Where a new window goes; a default position or size is the parent's corner, or an empty
// window.
RECT placementAsMade(int x, int y, int width, int height) {
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  return {x, y, x + (width > 0 ? width : 0), y + (height > 0 ? height : 0)};
}

// Whether `window` is `ancestor` or lies below it; the caller holds the lock.
bool isWithin(const UserObjects& objects, HWND window, HWND ancestor) {
  for (const Window* w = objects.window(window); w != nullptr; w = objects.window(w->parent)) {
    if (w->handle == ancestor) return true;
  }
  return false;
}

// The window itself is told first, then the windows below it go, then it gets
// WM_NCDESTROY and is gone. A window already on its way is left to that destruction. A
// window refused while it was being made is never told WM_DESTROY.
enum class Made { Fully, Refused };

void destroyTree(HWND handle, Made made = Made::Fully) {
  HWND focusTo = nullptr;
  bool hadFocus = false;
  {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    Window* window = objects.window(handle);
    if (window == nullptr || window->destroying) return;
    window->destroying = true;
    hadFocus = objects.focus != nullptr && isWithin(objects, objects.focus, handle);
    if (window->isChild() && window->parent != objects.desktop()) focusTo = window->parent;
  }
  if (hadFocus) win32::user32::moveFocus(focusTo);
  if (made == Made::Fully) sendMessage(handle, WM_DESTROY, 0, 0);
  std::vector<HWND> below;
  {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    below = objects.windowsBelow(handle);
  }
  for (HWND window : below) destroyTree(window);
  sendMessage(handle, WM_NCDESTROY, 0, 0);
  auto& objects = userObjects();
  std::lock_guard lock(objects.mutex);
  Window* window = objects.window(handle);
  if (window == nullptr) return;
  if (!window->isChild()) objects.removeMenu(reinterpret_cast<HMENU>(window->menu));
  --window->windowClass->windows;
  objects.removeWindow(handle);
}

// The window record, made under the lock; null with the last error set when it cannot be.
HWND addWindow(const CREATESTRUCTA& create) {
  auto& objects = userObjects();
  std::lock_guard lock(objects.mutex);
  auto windowClass = objects.findClass(create.lpszClass);
  if (windowClass == nullptr) return fail(ERROR_CANNOT_FIND_WND_CLASS, HWND(nullptr));
  const bool child = (create.style & WS_CHILD) != 0;
  if (create.hwndParent == nullptr && child) return fail(ERROR_TLW_WITH_WSCHILD, HWND(nullptr));
  if (create.hwndParent != nullptr && objects.window(create.hwndParent) == nullptr) {
    return fail(ERROR_INVALID_WINDOW_HANDLE, HWND(nullptr));
  }
  if (!child && create.hMenu != nullptr && !objects.isMenu(create.hMenu)) {
    return fail(ERROR_INVALID_MENU_HANDLE, HWND(nullptr));
  }
  if (win32::failsNow(win32::Failable::CreateWindowExA)) return HWND(nullptr);

  auto window = std::make_shared<Window>();
  window->windowClass = windowClass;
  window->instance = create.hInstance;
  window->style = styleAsMade(static_cast<DWORD>(create.style));
  window->exStyle = create.dwExStyle;
  window->parent = create.hwndParent;
  window->menu = reinterpret_cast<UINT_PTR>(create.hMenu);
  window->procedure = windowClass->procedure;
  window->placement = placementAsMade(create.x, create.y, create.cx, create.cy);
  ++windowClass->windows;
  return objects.addWindow(std::move(window)).handle;
}

}  // namespace

extern "C" {

// A procedure that answers FALSE to WM_NCCREATE or -1 to WM_CREATE refuses the window,
// which is then destroyed again.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  return win32::guarded(HWND(nullptr), [&]() -> HWND {
    CREATESTRUCTA create{lpParam, hInstance, hMenu,          hWndParent,  nHeight,    nWidth,
                         Y,       X,         LONG(dwStyle),  lpWindowName, lpClassName, dwExStyle};
    HWND handle = addWindow(create);
    if (handle == nullptr) return nullptr;
    const auto address = reinterpret_cast<LPARAM>(&create);
    if (!sendMessage(handle, WM_NCCREATE, 0, address) || sendMessage(handle, WM_CREATE, 0, address) == -1) {
      destroyTree(handle, Made::Refused);
      return nullptr;
    }
    return handle;
  });
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    {
      auto& objects = userObjects();
      std::lock_guard lock(objects.mutex);
      if (objects.window(hWnd) == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
      if (hWnd == objects.desktop()) return fail(ERROR_ACCESS_DENIED, FALSE);
    }
    destroyTree(hWnd);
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

HWND WINAPI GetDesktopWindow(void) {
  return win32::guarded(HWND(nullptr), []() -> HWND {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    return objects.desktop();
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Windows("USER32", {
    WIN32_EXPORT(CreateWindowExA),
    WIN32_EXPORT(DestroyWindow),
    WIN32_EXPORT(IsWindow),
    WIN32_EXPORT(GetDesktopWindow),
});

}  // namespace
