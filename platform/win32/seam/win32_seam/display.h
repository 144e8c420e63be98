// The seam's part of the simulated primary display: its modes, changes, gamma ramp, device
// contexts and the cursor's display count.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "win32/types.h"
#include "win32_seam/seam.h"

namespace win32::seam {

struct DisplayMode {
  DWORD width;
  DWORD height;
  DWORD bitsPerPixel;
  DWORD frequency;  // Hz; 0 when the display reports none

  friend bool operator==(const DisplayMode& a, const DisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel &&
           a.frequency == b.frequency;
  }
  friend bool operator!=(const DisplayMode& a, const DisplayMode& b) { return !(a == b); }
};

// A ChangeDisplaySettingsA call as the display saw it.
struct DisplayChange {
  bool withRecord;   // false: no record, back to the registry mode
  DWORD flags;
  DWORD fields;      // the record's dmFields
  DisplayMode asked; // the record's depth, size and frequency as passed
  LONG result;
};

// 256 red, 256 green, then 256 blue entries.
using GammaRamp = std::array<WORD, 768>;

WIN32_SEAM void setDisplayModes(const std::vector<DisplayMode>& modes, std::size_t current);
WIN32_SEAM std::vector<DisplayMode> displayModes();
WIN32_SEAM DisplayMode currentDisplayMode();
WIN32_SEAM DisplayMode registryDisplayMode();
WIN32_SEAM void setCurrentDisplayMode(std::size_t index);
WIN32_SEAM std::vector<DisplayChange> displayChanges();
// The ramp of a display whose gamma is not corrected: entry i is i * 257.
WIN32_SEAM GammaRamp linearGammaRamp();
WIN32_SEAM GammaRamp gammaRamp();
WIN32_SEAM void setGammaRamp(const GammaRamp& ramp);
WIN32_SEAM unsigned gammaRampWrites();
WIN32_SEAM void setScreenDotsPerInch(int dotsPerInch);
WIN32_SEAM std::size_t openDeviceContexts();
WIN32_SEAM int cursorDisplayCount();
WIN32_SEAM unsigned showCursorCalls();

}  // namespace win32::seam
