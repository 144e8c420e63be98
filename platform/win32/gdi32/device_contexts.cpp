// Memory device contexts: each draws into the bitmap selected into it, a stock 1 x 1
// monochrome bitmap until the program selects one of its own. A bitmap is selected into
// one device context at a time.
#include <windows.h>

#include "common/errors.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"
#include "gdi32/font_objects.h"
#include "gdi32/stock_objects.h"

namespace {

using win32::fail;
using win32::gdi::Bitmap;
using win32::gdi::Objects;

// Takes the bitmap out of the device context it was in; deleted meanwhile, it goes now.
void deselect(Objects& objects, HBITMAP handle) {
  Bitmap* bitmap = objects.bitmap(handle);
  if (bitmap == nullptr || handle == Objects::stockBitmap()) return;
  bitmap->selectedInto = nullptr;
  if (bitmap->deletePending) objects.removeBitmap(handle);
}

}  // namespace

extern "C" {

// Whatever device context it is made compatible with, the new one is a memory device
// context of 32-bit colour.
HDC WINAPI CreateCompatibleDC(HDC) {
  return win32::guarded(HDC(nullptr), [&]() -> HDC {
    Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    return objects.addDeviceContext();
  });
}

BOOL WINAPI DeleteDC(HDC hdc) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    win32::gdi::DeviceContext* dc = objects.deviceContext(hdc);
    if (dc == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
    deselect(objects, dc->bitmap);
    objects.removeDeviceContext(hdc);
    return TRUE;
  });
}

// Bitmaps and fonts are selected here; the answer is the object of that kind selected
// before.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  return win32::guarded(HGDIOBJ(nullptr), [&]() -> HGDIOBJ {
    Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    win32::gdi::DeviceContext* dc = objects.deviceContext(hdc);
    if (dc != nullptr && win32::gdi::logicalFont(objects, h)) {
      HGDIOBJ previous = dc->font != nullptr ? dc->font : win32::gdi32::stockObject(SYSTEM_FONT);
      dc->font = h;
      return previous;
    }
    Bitmap* bitmap = objects.bitmap(h);
    if (dc == nullptr || bitmap == nullptr || bitmap->deletePending)
      return fail(ERROR_INVALID_HANDLE, HGDIOBJ(nullptr));
    HBITMAP handle = static_cast<HBITMAP>(h);
    if (handle == dc->bitmap) return h;
    if (handle != Objects::stockBitmap() && bitmap->selectedInto != nullptr) {
      return fail(ERROR_INVALID_HANDLE, HGDIOBJ(nullptr));
    }
    HBITMAP previous = dc->bitmap;
    if (handle != Objects::stockBitmap()) bitmap->selectedInto = hdc;
    dc->bitmap = handle;
    deselect(objects, previous);
    return previous;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32DeviceContexts("GDI32", {
    WIN32_EXPORT(CreateCompatibleDC),
    WIN32_EXPORT(DeleteDC),
    WIN32_EXPORT(SelectObject),
});

}  // namespace
