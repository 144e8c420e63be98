// Icons: a mask and an image, copied out of the bitmaps they are made from. DrawIconEx
// draws the mask (DI_MASK), the image (DI_IMAGE) or both (DI_NORMAL: the background ANDed
// with the mask, then XORed with the image) into the bitmap of a device context, scaled to
// the size asked for (mirrored for a negative one), at the device context's viewport
// origin; an image with alpha values is blended over the background instead, its mask
// unused. DrawIcon draws at the system's icon size, 32 x 32.
#include <windows.h>

#include <win32_seam/graphics.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"
#include "user32/user_objects.h"

namespace win32::user32 {

struct Icon {
  LONG width = 0;
  LONG height = 0;
  std::vector<DWORD> image;  // 0xAARRGGBB, top row first
  std::vector<BYTE> mask;    // 1 where the background shows
  bool alpha = false;        // the image has alpha values: it is blended, its mask unused
  BOOL isIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
};

}  // namespace win32::user32

namespace {

using win32::fail;
using win32::gdi::Bitmap;
using win32::user32::Icon;

constexpr LONG kSystemIconSize = 32;
constexpr DWORD kWhite = 0x00FFFFFF;

DWORD blend(DWORD source, DWORD background) {
  const DWORD a = source >> 24;
  DWORD out = (a + (background >> 24) * (255 - a) / 255) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const DWORD s = (source >> shift) & 0xFF, d = (background >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

// The icon's mask and image from its bitmaps; false when they are no bitmaps that can make
// one. The caller holds the GDI objects' mutex.
bool copyBitmaps(win32::gdi::Objects& objects, const ICONINFO& info, Icon& icon) {
  Bitmap* mask = objects.bitmap(info.hbmMask);
  Bitmap* image = info.hbmColor != nullptr ? objects.bitmap(info.hbmColor) : nullptr;
  if (mask == nullptr || (info.hbmColor != nullptr && image == nullptr)) return false;
  icon.width = image != nullptr ? image->width : mask->width;
  icon.height = image != nullptr ? image->height : mask->height / 2;
  if (icon.height <= 0 || mask->width < icon.width || mask->height < icon.height) return false;
  const size_t pixels = static_cast<size_t>(icon.width) * icon.height;
  icon.image.resize(pixels);
  icon.mask.resize(pixels);
  for (LONG y = 0; y < icon.height; ++y) {
    for (LONG x = 0; x < icon.width; ++x) {
      const size_t at = static_cast<size_t>(y) * icon.width + x;
      icon.mask[at] = (mask->pixel(x, y) & kWhite) != 0 ? 1 : 0;
      // Without an image, the lower half of the mask is a black and white one.
      icon.image[at] = image != nullptr ? image->pixel(x, y) : mask->pixel(x, y + icon.height) & kWhite;
      if (image != nullptr && image->bitsPerPixel == 32 && (icon.image[at] >> 24) != 0) icon.alpha = true;
    }
  }
  return true;
}

// The icon's pixel for pixel `d` of `extent` drawn ones along one side: a negative extent
// mirrors it.
LONG sourceOf(int64_t d, int64_t extent, LONG size) {
  const int64_t length = extent < 0 ? -extent : extent;
  return static_cast<LONG>((extent < 0 ? length - 1 - d : d) * size / length);
}

// Draws the icon width x height at (x, y) of the target's pixels. A negative width or
// height mirrors it, as a stretched bitmap is mirrored: it then covers x + width + 1 to x.
void draw(const Icon& icon, Bitmap& target, int64_t x, int64_t y, int width, int height, UINT flags) {
  const bool blended = icon.alpha && (flags & DI_IMAGE) != 0;
  const int64_t left = width < 0 ? x + width + 1 : x, top = height < 0 ? y + height + 1 : y;
  const int64_t across = std::abs(int64_t{width}), down = std::abs(int64_t{height});
  // Only the part inside the target is drawn.
  const int64_t firstY = top < 0 ? -top : 0, lastY = std::min<int64_t>(down, int64_t{target.height} - top);
  const int64_t firstX = left < 0 ? -left : 0, lastX = std::min<int64_t>(across, int64_t{target.width} - left);
  for (int64_t dy = firstY; dy < lastY; ++dy) {
    const LONG sy = sourceOf(dy, height, icon.height);
    for (int64_t dx = firstX; dx < lastX; ++dx) {
      const LONG sx = sourceOf(dx, width, icon.width);
      const size_t at = static_cast<size_t>(sy) * icon.width + sx;
      const LONG x = static_cast<LONG>(left + dx), y = static_cast<LONG>(top + dy);
      const DWORD background = target.pixel(x, y);
      const DWORD maskColour = icon.mask[at] != 0 ? kWhite : 0;
      DWORD out;
      if (blended) {
        out = blend(icon.image[at], background);
      } else if (flags == DI_MASK) {
        out = maskColour;
      } else if (flags == DI_IMAGE) {
        out = icon.image[at];
      } else {
        out = (background & maskColour) ^ icon.image[at];
      }
      target.setPixel(x, y, out);
    }
  }
}

struct BitmapDeleter {
  void operator()(HBITMAP__* bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<HBITMAP__, BitmapDeleter>;

// A bitmap of `bitCount` bits from 0xAARRGGBB pixels (1 bit: 0 black, else white), in the
// rows CreateBitmap takes.
OwnedBitmap bitmapOf(LONG width, LONG height, UINT bitCount, const std::vector<DWORD>& pixels) {
  const LONG stride = (width * static_cast<LONG>(bitCount) + 15) / 16 * 2;
  std::vector<BYTE> rows(static_cast<size_t>(stride) * height, 0);
  for (LONG y = 0; y < height; ++y) {
    BYTE* row = rows.data() + static_cast<size_t>(y) * stride;
    for (LONG x = 0; x < width; ++x) {
      const DWORD pixel = pixels[static_cast<size_t>(y) * width + x];
      if (bitCount == 1) {
        if ((pixel & kWhite) != 0) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        std::memcpy(row + x * 4, &pixel, 4);
      }
    }
  }
  return OwnedBitmap(CreateBitmap(width, height, 1, bitCount, rows.data()));
}

}  // namespace

extern "C" {

HICON WINAPI CreateIconIndirect(PICONINFO piconinfo) {
  return win32::guarded(HICON(nullptr), [&]() -> HICON {
    if (piconinfo == nullptr) return fail(ERROR_INVALID_PARAMETER, HICON(nullptr));
    auto icon = std::make_shared<Icon>();
    {
      win32::gdi::Objects& objects = win32::gdi::objects();
      std::lock_guard lock(objects.mutex);
      if (!copyBitmaps(objects, *piconinfo, *icon)) return fail(ERROR_INVALID_PARAMETER, HICON(nullptr));
    }
    icon->isIcon = piconinfo->fIcon;
    icon->xHotspot = piconinfo->fIcon ? static_cast<DWORD>(icon->width / 2) : piconinfo->xHotspot;
    icon->yHotspot = piconinfo->fIcon ? static_cast<DWORD>(icon->height / 2) : piconinfo->yHotspot;
    auto& objects = win32::user32::userObjects();
    std::lock_guard lock(objects.mutex);
    return objects.addIcon(std::move(icon));
  });
}

// New bitmaps of the icon's mask and image, the caller's to delete: the image in 32 bits,
// the mask in 1.
BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    if (piconinfo == nullptr) return fail(ERROR_NOACCESS, FALSE);
    std::shared_ptr<const Icon> icon;
    {
      auto& objects = win32::user32::userObjects();
      std::lock_guard lock(objects.mutex);
      Icon* found = objects.icon(hIcon);
      if (found == nullptr) return fail(ERROR_INVALID_CURSOR_HANDLE, FALSE);
      icon = std::make_shared<const Icon>(*found);
    }
    std::vector<DWORD> mask(icon->mask.size());
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = icon->mask[i] != 0 ? kWhite : 0;
    OwnedBitmap maskBitmap = bitmapOf(icon->width, icon->height, 1, mask);
    OwnedBitmap imageBitmap = bitmapOf(icon->width, icon->height, 32, icon->image);
    if (!maskBitmap || !imageBitmap) return fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
    *piconinfo = {icon->isIcon, icon->xHotspot, icon->yHotspot, maskBitmap.release(), imageBitmap.release()};
    return TRUE;
  });
}

BOOL WINAPI DestroyIcon(HICON hIcon) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    auto& objects = win32::user32::userObjects();
    std::lock_guard lock(objects.mutex);
    if (objects.icon(hIcon) == nullptr) return fail(ERROR_INVALID_CURSOR_HANDLE, FALSE);
    objects.removeIcon(hIcon);
    return TRUE;
  });
}

// A width or height of 0 is the icon's own, or the system's icon size with DI_DEFAULTSIZE.
// Without DI_MASK or DI_IMAGE nothing is drawn; flags that change nothing on a device
// context over a bitmap (DI_COMPAT, DI_NOMIRROR) or that Windows does not know are let be.
BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT,
                       HBRUSH, UINT diFlags) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    if (win32::failsNow(win32::Failable::DrawIconEx)) return FALSE;
    auto& users = win32::user32::userObjects();
    std::lock_guard userLock(users.mutex);
    const Icon* icon = users.icon(hIcon);
    if (icon == nullptr) return fail(ERROR_INVALID_CURSOR_HANDLE, FALSE);
    const bool systemSize = (diFlags & DI_DEFAULTSIZE) != 0;
    const int width = cxWidth != 0 ? cxWidth : systemSize ? kSystemIconSize : icon->width;
    const int height = cyWidth != 0 ? cyWidth : systemSize ? kSystemIconSize : icon->height;
    win32::gdi::Objects& objects = win32::gdi::objects();
    std::lock_guard gdiLock(objects.mutex);
    Bitmap* target = objects.target(hdc);
    if (target == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
    if ((diFlags & DI_NORMAL) == 0) return TRUE;
    const POINT origin = objects.deviceContext(hdc)->viewportOrigin;
    draw(*icon, *target, int64_t{xLeft} + origin.x, int64_t{yTop} + origin.y, width, height, diFlags & DI_NORMAL);
    return TRUE;
  });
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}

}  // extern "C"

namespace win32::seam {

std::size_t liveIcons() {
  auto& objects = win32::user32::userObjects();
  std::lock_guard lock(objects.mutex);
  return objects.iconCount();
}

}  // namespace win32::seam

namespace {

const win32::SystemLibrary user32Icons("USER32", {
    WIN32_EXPORT(CreateIconIndirect),
    WIN32_EXPORT(GetIconInfo),
    WIN32_EXPORT(DestroyIcon),
    WIN32_EXPORT(DrawIconEx),
    WIN32_EXPORT(DrawIcon),
});

}  // namespace
