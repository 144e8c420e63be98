// The simulated primary display, which user32 (display settings, the screen's device
// context) and gdi32 (device capabilities, the gamma ramp) both reach, as the system's
// display driver is shared by both on Windows.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include <win32_seam/display.h>

#include "common/shared_state.h"

namespace win32 {

struct Display {
  Display();  // the default modes, the current one 1024 x 768 x 32 at 60 Hz, a linear ramp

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

// The display. A reset puts its modes, ramp and dots per inch back; the screen device
// contexts the program holds stay.
extern const SharedState<Display> display;

// Whether a device context is a live one of the screen; the caller holds the display.
bool isScreenDeviceContext(const Display& state, HDC dc);

}  // namespace win32
