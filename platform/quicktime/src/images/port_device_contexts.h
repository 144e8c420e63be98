// A Windows device context over a graphics world: a memory device context with a 32-bit
// DIB section of the world's size selected, whose logical coordinates are the port's own.
// The DIB holds a copy of the world's pixels taken when the device context is handed out;
// what is drawn through it goes into the world's pixels the next time QuickTime or the
// program reaches them, pixel by pixel, so that what was written into the world directly
// in between stays where nothing was drawn over it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/video_decoding.h"

namespace qtimpl {

class PortDeviceContext {
 public:
  // Null when Windows gives no device context or bitmap.
  static std::unique_ptr<PortDeviceContext> Make(const Rect& bounds);
  ~PortDeviceContext();
  PortDeviceContext(const PortDeviceContext&) = delete;
  PortDeviceContext& operator=(const PortDeviceContext&) = delete;

  // The device context showing the world's pixels as they are now.
  HDC show(const PixelTarget& world);
  // The pixels drawn through the device context since it last showed or took them go into
  // the world.
  void takeDrawing(const PixelTarget& world);

 private:
  explicit PortDeviceContext(size_t pixels);

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;   // what the device context had selected before the DIB
  uint32_t* bits_ = nullptr;     // the DIB's 0x00RRGGBB words, top row first
  std::vector<uint32_t> shown_;  // the DIB as it was last made to match the world
};

}  // namespace qtimpl
