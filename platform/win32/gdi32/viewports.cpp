// The viewport origin of a device context: where drawing at logical (0, 0) lands.
#include <windows.h>

#include "common/errors.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"

extern "C" {

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    win32::gdi::Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    win32::gdi::DeviceContext* dc = objects.deviceContext(hdc);
    if (dc == nullptr) return win32::fail(ERROR_INVALID_HANDLE, FALSE);
    if (lppt != nullptr) *lppt = dc->viewportOrigin;
    dc->viewportOrigin = {x, y};
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32Viewports("GDI32", {
    WIN32_EXPORT(SetViewportOrgEx),
});

}  // namespace
