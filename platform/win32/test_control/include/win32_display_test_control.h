// Control of the substitute's simulated primary display for tests: its mode list, its
// current and registry modes, its gamma ramp and the cursor's display count (its calls fail
// as the points of the "display" library, win32_test_control.h). win32test::reset() brings
// back the defaults below. Plug-in code never includes this header.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "win32/types.h"
#include "win32_test_control.h"

namespace win32test {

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

// The modes EnumDisplaySettingsA reports, in enumeration order. The current and the
// registry mode both become modes[current]. The default list holds 640 x 480, 800 x 600,
// 1024 x 768 and 1280 x 1024 modes at 8, 16 and 32 bits, and starts at 1024 x 768 x 32
// at 60 Hz.
void setDisplayModes(const std::vector<DisplayMode>& modes, std::size_t current);
std::vector<DisplayMode> displayModes();
DisplayMode currentDisplayMode();
DisplayMode registryDisplayMode();
// The display's mode changes behind the program's back (another program switched it).
void setCurrentDisplayMode(std::size_t index);

// Every ChangeDisplaySettingsA call since reset, as the display saw it.
struct DisplayChange {
  bool withRecord;   // false: no record, back to the registry mode
  DWORD flags;
  DWORD fields;      // the record's dmFields
  DisplayMode asked; // the record's depth, size and frequency as passed
  LONG result;
};
std::vector<DisplayChange> displayChanges();

// The gamma ramp: 256 red, 256 green, then 256 blue entries. The default is the linear
// ramp i * 257. Any ramp is accepted (as on a machine whose gamma range is not limited).
using GammaRamp = std::array<WORD, 768>;
GammaRamp gammaRamp();
void setGammaRamp(const GammaRamp& ramp);
GammaRamp linearGammaRamp();
unsigned gammaRampWrites();  // successful SetDeviceGammaRamp calls since reset

// ShowCursor's display count (0 by default: a mouse is installed), and its calls since reset.
int cursorDisplayCount();
unsigned showCursorCalls();

// Device contexts obtained and not yet released.
std::size_t openDeviceContexts();

}  // namespace win32test
