// Drawing a device-independent bitmap the program holds in memory into the bitmap of a
// device context, stretched or shrunk to the destination rectangle.
#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "common/errors.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"

namespace {

using win32::fail;

// The rows of a 24- or 32-bit BI_RGB DIB, read as 0xAARRGGBB with (0, 0) the top left.
class SourceRows {
 public:
  SourceRows(const BITMAPINFOHEADER& header, const void* bits)
      : bits_(static_cast<const BYTE*>(bits)),
        width_(header.biWidth),
        height_(header.biHeight > 0 ? header.biHeight : -header.biHeight),
        bottomUp_(header.biHeight > 0),
        bytesPerPixel_(header.biBitCount / 8),
        stride_((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4) {}

  LONG width() const { return width_; }
  LONG height() const { return height_; }

  DWORD pixel(LONG x, LONG y) const {
    const BYTE* p = bits_ + static_cast<size_t>(bottomUp_ ? height_ - 1 - y : y) * stride_ + x * bytesPerPixel_;
    if (bytesPerPixel_ == 3) return (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
    DWORD value;
    std::memcpy(&value, p, 4);
    return value;
  }

 private:
  const BYTE* bits_;
  LONG width_;
  LONG height_;
  bool bottomUp_;
  LONG bytesPerPixel_;
  size_t stride_;
};

bool SupportedSource(const BITMAPINFO* info) {
  if (info == nullptr) return false;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  return header.biSize >= sizeof(BITMAPINFOHEADER) && header.biPlanes == 1 && header.biCompression == BI_RGB &&
         (header.biBitCount == 24 || header.biBitCount == 32) && header.biWidth > 0 && header.biHeight != 0 &&
         header.biHeight != LONG_MIN;
}

}  // namespace

extern "C" {

// Copies (SRCCOPY) the source rectangle onto the destination rectangle, each destination
// pixel taking the source pixel its centre falls on. As on Windows, the source's y counts
// from the picture's bottom row whichever order its rows are stored in. Only
// rectangles of positive width and height are drawn; what falls outside the source or the
// destination bitmap is left out. The result is the source height.
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop) {
  return win32::guarded(0, [&]() -> int {
    if (lpBits == nullptr || !SupportedSource(lpbmi) || iUsage != DIB_RGB_COLORS || rop != SRCCOPY ||
        DestWidth <= 0 || DestHeight <= 0 || SrcWidth <= 0 || SrcHeight <= 0) {
      return fail(ERROR_INVALID_PARAMETER, 0);
    }
    win32::gdi::Objects& objects = win32::gdi::objects();
    std::lock_guard lock(objects.mutex);
    win32::gdi::DeviceContext* dc = objects.deviceContext(hdc);
    win32::gdi::Bitmap* target = objects.target(hdc);
    if (dc == nullptr || target == nullptr) return fail(ERROR_INVALID_HANDLE, 0);
    const SourceRows source(lpbmi->bmiHeader, lpBits);
    // The top row of the source rectangle, counted from the picture's top.
    const int64_t sourceTop = int64_t{source.height()} - ySrc - SrcHeight;
    for (int row = 0; row < DestHeight; ++row) {
      const int64_t y = int64_t{yDest} + dc->viewportOrigin.y + row;
      const int64_t sy = sourceTop + (int64_t{row} * 2 + 1) * SrcHeight / (int64_t{DestHeight} * 2);
      if (y < 0 || y >= target->height || sy < 0 || sy >= source.height()) continue;
      for (int column = 0; column < DestWidth; ++column) {
        const int64_t x = int64_t{xDest} + dc->viewportOrigin.x + column;
        const int64_t sx = int64_t{xSrc} + (int64_t{column} * 2 + 1) * SrcWidth / (int64_t{DestWidth} * 2);
        if (x < 0 || x >= target->width || sx < 0 || sx >= source.width()) continue;
        target->setPixel(static_cast<LONG>(x), static_cast<LONG>(y),
                         source.pixel(static_cast<LONG>(sx), static_cast<LONG>(sy)));
      }
    }
    return SrcHeight;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32DibDrawing("GDI32", {
    WIN32_EXPORT(StretchDIBits),
});

}  // namespace
