/*
 * Builds an icon from 32-bit pixels by making a colour bitmap and a one-bit mask and joining them.
 * Both bitmaps are held by owners that delete them on each return path.
 */
#include "shell32/shell_icons.h"

#include <cstring>
#include <memory>
#include <vector>

namespace win32::shell {

namespace {

// A bitmap deleted when its holder goes, whatever the way out.
struct BitmapDeleter {
  void operator()(HBITMAP__* bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<HBITMAP__, BitmapDeleter>;

}  // namespace

HICON iconFromPixels(const IconPixels& icon) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = icon.width;
  // A negative height makes the rows run top down, the order in which the mask loop below indexes
  // the pixels.
  info.bmiHeader.biHeight = -icon.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const OwnedBitmap image(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!image) return nullptr;
  // 32-bit rows need no padding, so one copy fits, provided there are exactly width * height
  // pixels.
  std::memcpy(bits, icon.pixels.data(), icon.pixels.size() * 4);
  // Mask rows are whole 16-bit words, a set bit where the background shows.
  const int32_t stride = (icon.width + 15) / 16 * 2;
  std::vector<BYTE> rows(static_cast<size_t>(stride) * icon.height, 0);
  for (int32_t y = 0; y < icon.height; ++y) {
    for (int32_t x = 0; x < icon.width; ++x) {
      const size_t at = static_cast<size_t>(y) * icon.width + x;
      if (icon.mask.empty() ? (icon.pixels[at] >> 24) == 0 : icon.mask[at] != 0) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        rows[static_cast<size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      }
    }
  }
  const OwnedBitmap mask(CreateBitmap(icon.width, icon.height, 1, 1, rows.data()));
  if (!mask) return nullptr;
  ICONINFO parts{TRUE, 0, 0, mask.get(), image.get()};
  // CreateIconIndirect copies both bitmaps, so deleting them on return does not harm the icon.
  return CreateIconIndirect(&parts);
}

}  // namespace win32::shell
