// The simulated primary display, which user32 (display settings, the screen's device
// context) and gdi32 (device capabilities, the gamma ramp) both reach, as the system's
// display driver is shared by both on Windows.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include <win32_seam/display.h>

namespace win32 {

struct Display {
  std::mutex mutex;
  std::vector<seam::DisplayMode> modes;
  std::size_t current = 0;
  std::size_t registry = 0;
  std::vector<seam::DisplayChange> changes;
  seam::GammaRamp ramp{};
  unsigned rampWrites = 0;
  std::set<std::uintptr_t> deviceContexts;  // live screen device contexts
  int dotsPerInch = 96;
  std::uintptr_t nextDeviceContext = 0;
};

// The display, to be used under its mutex.
Display& display();

// Whether a device context is a live one of the screen; the caller holds the mutex.
bool isScreenDeviceContext(const Display& state, HDC dc);

}  // namespace win32
