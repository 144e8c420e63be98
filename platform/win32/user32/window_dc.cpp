/*
 * Ties a GDI device context to a window by storing the window's handle in it; release and
 * WindowFromDC go by that stored handle. GetDC and ReleaseDC come here for windows other than the
 * screen.
 */
#include "user32/window_dc.h"

#include "common/errors.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"
#include "user32/user_objects.h"

namespace win32::user32 {

HDC windowDeviceContext(HWND window) {
  {
    // This lock ends with the block, before the GDI lock is taken, so the two are not nested here
    // and no order between them arises.
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    if (objects.window(window) == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, HDC(nullptr));
  }
  gdi::Objects& gdiObjects = gdi::objects();
  std::lock_guard lock(gdiObjects.mutex);
  HDC dc = gdiObjects.addDeviceContext();
  gdiObjects.deviceContext(dc)->window = window;
  return dc;
}

bool releaseWindowDeviceContext(HWND window, HDC dc) {
  gdi::Objects& gdiObjects = gdi::objects();
  std::lock_guard lock(gdiObjects.mutex);
  const gdi::DeviceContext* context = gdiObjects.deviceContext(dc);
  // Without the null test, a context that belongs to no window would match a null `window`. The
  // window itself is not looked up, so it need not be alive.
  if (context == nullptr || context->window == nullptr || context->window != window) return false;
  gdiObjects.removeDeviceContext(dc);
  return true;
}

}  // namespace win32::user32

extern "C" {

// The window a device context of GetDC belongs to; null for any other device context.
HWND WINAPI WindowFromDC(HDC hDC) {
  return win32::guarded(HWND(nullptr), [&]() -> HWND {
    win32::gdi::Objects& gdiObjects = win32::gdi::objects();
    std::lock_guard lock(gdiObjects.mutex);
    const win32::gdi::DeviceContext* context = gdiObjects.deviceContext(hDC);
    return context != nullptr ? context->window : nullptr;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32WindowDeviceContexts("USER32", {
    WIN32_EXPORT(WindowFromDC),
});

}  // namespace
