// Bitmaps: device-independent sections whose pixels the program reads and writes, and
// device bitmaps made from rows of bits. Both can be selected into a memory device context.
#include <windows.h>

#include <climits>
#include <cstring>
#include <cstdlib>

#include <win32_seam/graphics.h>

#include "common/errors.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"
#include "gdi32/font_objects.h"

namespace {

using win32::fail;
using win32::gdi::Bitmap;

constexpr LONG kDibRowAlignment = 4;
constexpr LONG kDeviceRowAlignment = 2;

bool supportedDepth(UINT bitCount) { return bitCount == 1 || bitCount == 24 || bitCount == 32; }

void describe(const Bitmap& bitmap, BITMAP& out) {
  out = BITMAP{};
  out.bmWidth = bitmap.width;
  out.bmHeight = bitmap.height;
  out.bmWidthBytes = bitmap.stride;
  out.bmPlanes = 1;
  out.bmBitsPixel = bitmap.bitsPerPixel;
  out.bmBits = bitmap.deviceIndependent ? const_cast<BYTE*>(bitmap.storage.data()) : nullptr;
}

void describe(const Bitmap& bitmap, DIBSECTION& out) {
  out = DIBSECTION{};
  describe(bitmap, out.dsBm);
  out.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
  out.dsBmih.biWidth = bitmap.width;
  out.dsBmih.biHeight = bitmap.height;
  out.dsBmih.biPlanes = 1;
  out.dsBmih.biBitCount = bitmap.bitsPerPixel;
  out.dsBmih.biCompression = BI_RGB;
  out.dsBmih.biSizeImage = static_cast<DWORD>(bitmap.storage.size());
}

}  // namespace

extern "C" {

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD) {
  return win32::guarded(HBITMAP(nullptr), [&]() -> HBITMAP {
    if (ppvBits != nullptr) *ppvBits = nullptr;
    if (pbmi == nullptr || usage != DIB_RGB_COLORS || hSection != nullptr)
      return fail(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
    const BITMAPINFOHEADER& header = pbmi->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biCompression != BI_RGB ||
        !supportedDepth(header.biBitCount) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == LONG_MIN) {
      return fail(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
    }
    const LONG height = header.biHeight > 0 ? header.biHeight : -header.biHeight;
    std::unique_ptr<Bitmap> bitmap = win32::gdi::newBitmap(header.biWidth, height, header.biBitCount, kDibRowAlignment);
    if (!bitmap) return fail(ERROR_NOT_ENOUGH_MEMORY, HBITMAP(nullptr));
    bitmap->deviceIndependent = true;
    bitmap->bottomUp = header.biHeight > 0;
    if (header.biBitCount == 1) {
      // The colour table follows the header as it was given.
      const auto* colors = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(pbmi) + header.biSize);
      const DWORD count = header.biClrUsed == 0 || header.biClrUsed > 2 ? 2 : header.biClrUsed;
      for (DWORD i = 0; i < count; ++i) bitmap->colors[i] = colors[i];
    }
    void* bits = bitmap->bits();
    win32::gdi::Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    HBITMAP handle = objects.addBitmap(std::move(bitmap));
    if (ppvBits != nullptr) *ppvBits = bits;
    return handle;
  });
}

// Rows of `lpBits` are given top row first, each a whole number of 16-bit words long.
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  return win32::guarded(HBITMAP(nullptr), [&]() -> HBITMAP {
    if (nWidth < 0 || nHeight < 0 || nPlanes != 1 || !supportedDepth(nBitCount)) {
      return fail(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
    }
    // A bitmap without pixels is the stock 1 x 1 bitmap.
    if (nWidth == 0 || nHeight == 0) return win32::gdi::Objects::stockBitmap();
    std::unique_ptr<Bitmap> bitmap =
        win32::gdi::newBitmap(nWidth, nHeight, static_cast<WORD>(nBitCount), kDeviceRowAlignment);
    if (!bitmap) return fail(ERROR_NOT_ENOUGH_MEMORY, HBITMAP(nullptr));
    if (lpBits != nullptr) std::memcpy(bitmap->bits(), lpBits, bitmap->storage.size());
    win32::gdi::Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    return objects.addBitmap(std::move(bitmap));
  });
}

// A BITMAP, or with room for it a DIBSECTION of a device-independent bitmap; without a
// buffer, the size of a BITMAP. A font, made or stock, answers its LOGFONTA.
int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
  return win32::guarded(0, [&]() -> int {
    win32::gdi::Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    if (const std::optional<LOGFONTA> font = win32::gdi::logicalFont(objects, h)) {
      return win32::gdi::describeFont(*font, c, pv);
    }
    const Bitmap* bitmap = objects.bitmap(h);
    if (bitmap == nullptr) return fail(ERROR_INVALID_HANDLE, 0);
    if (pv == nullptr) return static_cast<int>(sizeof(BITMAP));
    if (bitmap->deviceIndependent && c >= static_cast<int>(sizeof(DIBSECTION))) {
      describe(*bitmap, *static_cast<DIBSECTION*>(pv));
      return static_cast<int>(sizeof(DIBSECTION));
    }
    if (c < static_cast<int>(sizeof(BITMAP))) return fail(ERROR_INVALID_PARAMETER, 0);
    describe(*bitmap, *static_cast<BITMAP*>(pv));
    return static_cast<int>(sizeof(BITMAP));
  });
}

// A bitmap still selected into a device context goes once it is deselected.
BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    win32::gdi::Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    if (win32::gdi::logicalFont(objects, ho)) {
      objects.removeFont(ho);  // a stock font stays
      return TRUE;
    }
    Bitmap* bitmap = objects.bitmap(ho);
    if (bitmap == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
    if (ho == win32::gdi::Objects::stockBitmap()) return TRUE;
    if (bitmap->selectedInto != nullptr) {
      bitmap->deletePending = true;
    } else {
      objects.removeBitmap(ho);
    }
    return TRUE;
  });
}

// Drawing is never batched here: the pixels are up to date after every call.
BOOL WINAPI GdiFlush(void) { return TRUE; }

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32Bitmaps("GDI32", {
    WIN32_EXPORT(CreateDIBSection),
    WIN32_EXPORT(CreateBitmap),
    WIN32_EXPORT(GetObjectA),
    WIN32_EXPORT(DeleteObject),
    WIN32_EXPORT(GdiFlush),
});

}  // namespace

namespace win32::seam {

std::size_t liveGdiObjects() {
  win32::gdi::Objects& objects = win32::gdi::objects();
  std::lock_guard lock(objects.mutex);
  return objects.liveObjects();
}

}  // namespace win32::seam
