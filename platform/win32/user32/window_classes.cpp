// Window classes: registered by name, found by name without case or by atom.
#include <memory>

#include "common/errors.h"
#include "common/system_library.h"
#include "common/fault_points.h"
#include "user32/user_objects.h"

namespace {

using win32::fail;
using win32::user32::userObjects;
using win32::user32::WindowClass;

}  // namespace

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  return win32::guarded(ATOM(0), [&]() -> ATOM {
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr) return fail(ERROR_NOACCESS, ATOM(0));
    if (lpWndClass->cbClsExtra < 0 || lpWndClass->cbWndExtra < 0) return fail(ERROR_INVALID_PARAMETER, ATOM(0));
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    if (objects.findClass(lpWndClass->lpszClassName) != nullptr) return fail(ERROR_CLASS_ALREADY_EXISTS, ATOM(0));
    if (win32::failsNow(win32::Failable::RegisterClassA)) return ATOM(0);
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = lpWndClass->lpszClassName;
    windowClass->style = lpWndClass->style;
    windowClass->procedure = lpWndClass->lpfnWndProc;
    windowClass->classExtra = lpWndClass->cbClsExtra;
    windowClass->windowExtra = lpWndClass->cbWndExtra;
    windowClass->instance = lpWndClass->hInstance;
    const ATOM atom = objects.addClass(std::move(windowClass));
    return atom != 0 ? atom : fail(ERROR_NOT_ENOUGH_MEMORY, ATOM(0));
  });
}

// The instance is ignored: the name or atom alone picks the class. A null name ends as
// ERROR_CLASS_DOES_NOT_EXIST.
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    // This shared pointer keeps the class alive while removeClass erases the table's own reference
    // to it.
    const std::shared_ptr<WindowClass> windowClass = objects.findClass(lpClassName);
    if (windowClass == nullptr) return fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
    // Windows still alive refer to the class, so it stays registered until their count is back to
    // 0.
    if (windowClass->windows != 0) return fail(ERROR_CLASS_HAS_WINDOWS, FALSE);
    objects.removeClass(*windowClass);
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Classes("USER32", {
    WIN32_EXPORT(RegisterClassA),
    WIN32_EXPORT(UnregisterClassA),
});

}  // namespace
