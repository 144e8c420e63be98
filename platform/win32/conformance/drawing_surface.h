// A white 32-bit DIB section of its own selected into a memory device context for one
// case, and its pixels as 0x00RRGGBB, top row first. Public Win32 API only.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

class DrawingSurface {
 public:
  DrawingSurface(LONG width, LONG height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    if (bitmap_ == nullptr || dc_ == nullptr) return;
    previous_ = SelectObject(dc_, bitmap_);
    for (LONG i = 0; i < width * height; ++i) pixels_[i] = 0xFFFFFF;
  }
  ~DrawingSurface() {
    if (dc_ != nullptr) {
      SelectObject(dc_, previous_);
      DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }
  DrawingSurface(const DrawingSurface&) = delete;
  DrawingSurface& operator=(const DrawingSurface&) = delete;

  bool ready() const { return dc_ != nullptr && bitmap_ != nullptr && previous_ != nullptr; }
  HDC dc() const { return dc_; }
  DWORD pixel(LONG x, LONG y) const {
    GdiFlush();
    return pixels_[y * width_ + x] & 0xFFFFFF;
  }
  // Pixels of the area darker than mid grey.
  int darkPixels(const RECT& area) const {
    int dark = 0;
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) dark += (pixel(x, y) & 0xFF) < 0x80;
    }
    return dark;
  }
  LONG width() const { return width_; }
  LONG height() const { return height_; }
  void fill(DWORD colour) {
    for (LONG i = 0; i < width_ * height_; ++i) pixels_[i] = colour;
  }
  // The whole pixel, its top byte (alpha) included.
  DWORD word(LONG x, LONG y) const {
    GdiFlush();
    return pixels_[y * width_ + x];
  }

 private:
  LONG width_, height_;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  DWORD* pixels_ = nullptr;
};
