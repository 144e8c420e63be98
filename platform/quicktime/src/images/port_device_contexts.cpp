// Device contexts over graphics worlds (see port_device_contexts.h): the world's pixels in
// each of its layouts, as and from the DIB's 32-bit words.
#include "images/port_device_contexts.h"

#include <algorithm>

namespace qtimpl {

namespace {

uint32_t Widen(uint32_t five) { return (five << 3) | (five >> 2); }

uint8_t* PixelOf(const PixelTarget& world, int x, int y) {
  return world.base + static_cast<size_t>(y) * world.rowBytes + static_cast<size_t>(x) * BytesPerPixel(world.layout);
}

// As the DIB's word: blue in the low byte; a 32-bit world's alpha in the high one.
uint32_t WordOf(const PixelTarget& world, int x, int y) {
  const uint8_t* p = PixelOf(world, x, y);
  switch (world.layout) {
    case PixelLayout::ARGB32: return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    case PixelLayout::BGRA32: return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    case PixelLayout::RGB24: return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    case PixelLayout::XRGB1555BE: {
      const uint32_t value = uint32_t{p[0]} << 8 | p[1];
      return Widen((value >> 10) & 31) << 16 | Widen((value >> 5) & 31) << 8 | Widen(value & 31);
    }
  }
  return 0;
}

void PutWord(const PixelTarget& world, int x, int y, uint32_t word) {
  uint8_t* p = PixelOf(world, x, y);
  const auto byte = [word](int shift) { return static_cast<uint8_t>(word >> shift); };
  switch (world.layout) {
    case PixelLayout::ARGB32: p[0] = byte(24), p[1] = byte(16), p[2] = byte(8), p[3] = byte(0); break;
    case PixelLayout::BGRA32: p[0] = byte(0), p[1] = byte(8), p[2] = byte(16), p[3] = byte(24); break;
    case PixelLayout::RGB24: p[0] = byte(16), p[1] = byte(8), p[2] = byte(0); break;
    case PixelLayout::XRGB1555BE: {
      const unsigned value = (byte(16) >> 3) << 10 | (byte(8) >> 3) << 5 | byte(0) >> 3;
      p[0] = static_cast<uint8_t>(value >> 8);
      p[1] = static_cast<uint8_t>(value);
      break;
    }
  }
}

}  // namespace

// The memory for the copy is taken first, so that no Windows object is lost when there is
// none; a step Windows refuses leaves the destructor to undo the ones before it.
std::unique_ptr<PortDeviceContext> PortDeviceContext::Make(const Rect& bounds) {
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  std::unique_ptr<PortDeviceContext> made(new PortDeviceContext(static_cast<size_t>(width) * height));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as the world's
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  made->bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  made->bits_ = static_cast<uint32_t*>(bits);
  if (made->bitmap_ == nullptr || (made->dc_ = CreateCompatibleDC(nullptr)) == nullptr) return nullptr;
  made->previous_ = SelectObject(made->dc_, made->bitmap_);
  if (made->previous_ == nullptr || SetViewportOrgEx(made->dc_, -bounds.left, -bounds.top, nullptr) == FALSE) {
    return nullptr;
  }
  return made;
}

PortDeviceContext::PortDeviceContext(size_t pixels) : shown_(pixels) {}

PortDeviceContext::~PortDeviceContext() {
  if (previous_ != nullptr) SelectObject(dc_, previous_);
  if (dc_ != nullptr) DeleteDC(dc_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

HDC PortDeviceContext::show(const PixelTarget& world) {
  GdiFlush();
  for (int y = 0; y < world.height; ++y) {
    for (int x = 0; x < world.width; ++x) bits_[static_cast<size_t>(y) * world.width + x] = WordOf(world, x, y);
  }
  std::copy(bits_, bits_ + shown_.size(), shown_.begin());
  return dc_;
}

void PortDeviceContext::takeDrawing(const PixelTarget& world) {
  GdiFlush();
  for (int y = 0; y < world.height; ++y) {
    for (int x = 0; x < world.width; ++x) {
      const size_t at = static_cast<size_t>(y) * world.width + x;
      if (bits_[at] == shown_[at]) continue;
      PutWord(world, x, y, bits_[at]);
      shown_[at] = bits_[at];
    }
  }
}

}  // namespace qtimpl
