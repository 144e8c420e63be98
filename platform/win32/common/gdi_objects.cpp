/*
 * Keeps the process's GDI bitmaps, fonts and device contexts in maps keyed by made-up handle
 * values, and reads and writes single pixels in a bitmap's storage. An add method draws a fresh
 * value from one shared counter and stores the object under it; lookups turn the handle back into
 * a number and give a pointer into the map, or null. A device context holds its bitmap by handle,
 * so drawing looks it up again through the same tables. Nothing here locks: callers hold the
 * `mutex` of `Objects` for as long as they use a returned pointer.
 */
#include "common/gdi_objects.h"

#include <cstring>

#include "common/process_wide.h"

namespace win32::gdi {

namespace {

// GDI handle values: multiples of 4 in a range of their own, not reused soon.
constexpr std::uintptr_t kFirstHandle = 0x50000000;
// Counted in steps of 4, so handles run from 0x50000000 to 0x53FFFFFC. The stock bitmap's value
// lies below that range and can't be given out a second time.
constexpr std::uintptr_t kHandleSpan = 0x1000000;
constexpr std::uintptr_t kStockBitmap = 0x4FFFFFF0;


// The most bytes one bitmap may hold; larger requests fail as memory runs out.
constexpr int64_t kMostBitmapBytes = int64_t{1} << 28;

std::uintptr_t key(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

BYTE channel(DWORD argb, int shift) { return static_cast<BYTE>(argb >> shift); }

}  // namespace

DWORD Bitmap::pixel(LONG x, LONG y) const {
  const BYTE* p = row(y);
  switch (bitsPerPixel) {
    case 1: {
      // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 and shifts it right
      // by 5.
      const RGBQUAD& c = colors[(p[x / 8] >> (7 - x % 8)) & 1];
      return (DWORD{c.rgbRed} << 16) | (DWORD{c.rgbGreen} << 8) | c.rgbBlue;
    }
    // Stored as blue, green, red.
    case 24: p += x * 3; return (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
    default: {
      DWORD value;
      std::memcpy(&value, p + x * 4, 4);
      return value;
    }
  }
}

void Bitmap::setPixel(LONG x, LONG y, DWORD argb) {
  BYTE* p = const_cast<BYTE*>(row(y));
  switch (bitsPerPixel) {
    case 1: {
      // The nearer of the two colours.
      auto distance = [&](const RGBQUAD& c) {
        const int r = channel(argb, 16) - c.rgbRed, g = channel(argb, 8) - c.rgbGreen, b = channel(argb, 0) - c.rgbBlue;
        return r * r + g * g + b * b;
      };
      const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      // On a tie the pixel takes colour 0.
      if (distance(colors[1]) < distance(colors[0])) {
        p[x / 8] |= bit;
      } else {
        p[x / 8] &= static_cast<BYTE>(~bit);
      }
      break;
    }
    case 24:
      p += x * 3;
      p[0] = channel(argb, 0);
      p[1] = channel(argb, 8);
      p[2] = channel(argb, 16);
      break;
    default: std::memcpy(p + x * 4, &argb, 4); break;
  }
}

std::unique_ptr<Bitmap> newBitmap(LONG width, LONG height, WORD bitsPerPixel, LONG rowAlignment) {
  if (width <= 0 || height <= 0) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
  const int64_t rowBits = int64_t{width} * bitsPerPixel;
  const int64_t alignBits = int64_t{rowAlignment} * 8;
  // Rounds the row up to whole alignment units: 3 pixels of 24 bits are 72 bits, and with 4-byte
  // alignment (72 + 31) / 32 * 4 gives 12 bytes.
  const int64_t stride = (rowBits + alignBits - 1) / alignBits * rowAlignment;
  if (stride * height > kMostBitmapBytes) return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPerPixel = bitsPerPixel;
  bitmap->stride = static_cast<LONG>(stride);
  bitmap->storage.assign(static_cast<size_t>(stride * height), 0);
  return bitmap;
}

// The counter wraps after `kHandleSpan` values, so values still in use are skipped. All three maps
// are checked because a handle carries no kind: one value must not name both a font and a bitmap.
std::uintptr_t Objects::newHandleValue() {
  std::uintptr_t value;
  do {
    value = kFirstHandle + (next_++ % kHandleSpan) * 4;
  } while (bitmaps_.count(value) != 0 || deviceContexts_.count(value) != 0 || fonts_.count(value) != 0);
  return value;
}

HBITMAP Objects::addBitmap(std::unique_ptr<Bitmap> bitmap) {
  const std::uintptr_t value = newHandleValue();
  bitmaps_.emplace(value, std::move(bitmap));
  return reinterpret_cast<HBITMAP>(value);
}

Bitmap* Objects::bitmap(HGDIOBJ handle) {
  if (key(handle) == kStockBitmap) {
    // Made at the first look-up and kept outside `bitmaps_`, so `removeBitmap` can't delete it and
    // `liveObjects` doesn't count it.
    if (!stock_) stock_ = newBitmap(1, 1, 1, 2);
    return stock_.get();
  }
  const auto found = bitmaps_.find(key(handle));
  return found != bitmaps_.end() ? found->second.get() : nullptr;
}

void Objects::removeBitmap(HGDIOBJ handle) { bitmaps_.erase(key(handle)); }

HFONT Objects::addFont(const LOGFONTA& description) {
  const std::uintptr_t value = newHandleValue();
  fonts_.emplace(value, description);
  return reinterpret_cast<HFONT>(value);
}

const LOGFONTA* Objects::font(HGDIOBJ handle) const {
  const auto found = fonts_.find(key(handle));
  // Points into the map: adding other fonts leaves it valid, removing this one does not.
  return found != fonts_.end() ? &found->second : nullptr;
}

void Objects::removeFont(HGDIOBJ handle) { fonts_.erase(key(handle)); }

HDC Objects::addDeviceContext() {
  const std::uintptr_t value = newHandleValue();
  deviceContexts_.emplace(value, DeviceContext{stockBitmap()});
  return reinterpret_cast<HDC>(value);
}

DeviceContext* Objects::deviceContext(HDC handle) {
  const auto found = deviceContexts_.find(key(handle));
  return found != deviceContexts_.end() ? &found->second : nullptr;
}

void Objects::removeDeviceContext(HDC handle) { deviceContexts_.erase(key(handle)); }

Bitmap* Objects::target(HDC handle) {
  DeviceContext* dc = deviceContext(handle);
  return dc != nullptr ? bitmap(dc->bitmap) : nullptr;
}

HBITMAP Objects::stockBitmap() { return reinterpret_cast<HBITMAP>(kStockBitmap); }

Objects& objects() { return processWide<Objects>(); }

}  // namespace win32::gdi
