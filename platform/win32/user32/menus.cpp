// Menus, and the menu of a top-level window. A child window has no menu: what it keeps in
// that place is its identifier.
#include "common/errors.h"
#include "common/system_library.h"
#include "common/fault_points.h"
#include "user32/user_objects.h"

namespace {

using win32::fail;
using win32::user32::userObjects;
using win32::user32::Window;

}  // namespace

extern "C" {

HMENU WINAPI CreateMenu(void) {
  return win32::guarded(HMENU(nullptr), []() -> HMENU {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    if (win32::failsNow(win32::Failable::CreateMenu)) return nullptr;
    return objects.addMenu();
  });
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    // Checked under the same lock as the removal, so no other thread can remove the menu in
    // between.
    if (!objects.isMenu(hMenu)) return fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    objects.removeMenu(hMenu);
    return TRUE;
  });
}

BOOL WINAPI IsMenu(HMENU hMenu) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    return objects.isMenu(hMenu);
  });
}

HMENU WINAPI GetMenu(HWND hWnd) {
  return win32::guarded(HMENU(nullptr), [&]() -> HMENU {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    const Window* window = objects.window(hWnd);
    if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, HMENU(nullptr));
    // For a child window this is its identifier in the form of a handle, not a menu: identifier 7
    // comes back as the handle value 7. Null with no error set here means the window has no menu.
    return reinterpret_cast<HMENU>(window->menu);
  });
}

// The menu the window had before is not destroyed: it is its owner's again.
BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    Window* window = objects.window(hWnd);
    if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (window->isChild()) return fail(ERROR_CHILD_WINDOW_MENU, FALSE);
    if (hMenu != nullptr && !objects.isMenu(hMenu)) return fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    if (win32::failsNow(win32::Failable::SetMenu)) return FALSE;
    window->menu = reinterpret_cast<UINT_PTR>(hMenu);
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Menus("USER32", {
    WIN32_EXPORT(CreateMenu),
    WIN32_EXPORT(DestroyMenu),
    WIN32_EXPORT(IsMenu),
    WIN32_EXPORT(GetMenu),
    WIN32_EXPORT(SetMenu),
});

}  // namespace
