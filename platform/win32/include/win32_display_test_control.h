// Control of the substitute's simulated primary display for tests: its mode list, its
// current and registry modes, its gamma ramp, the cursor's display count, and failures of
// chosen calls. win32test::reset() brings back the defaults below. Plug-in code never
// includes this header.
#pragma once

#include <array>
#include <cstddef>
#include <string>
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
WIN32_TEST_API void setDisplayModes(const std::vector<DisplayMode>& modes, std::size_t current);
WIN32_TEST_API std::vector<DisplayMode> displayModes();
WIN32_TEST_API DisplayMode currentDisplayMode();
WIN32_TEST_API DisplayMode registryDisplayMode();
// The display's mode changes behind the program's back (another program switched it).
WIN32_TEST_API void setCurrentDisplayMode(std::size_t index);

// Every ChangeDisplaySettingsA call since reset, as the display saw it.
struct DisplayChange {
  bool withRecord;   // false: no record, back to the registry mode
  DWORD flags;
  DWORD fields;      // the record's dmFields
  DisplayMode asked; // the record's depth, size and frequency as passed
  LONG result;
};
WIN32_TEST_API std::vector<DisplayChange> displayChanges();

// Failures of the display's calls: EnumDisplaySettingsA, ChangeDisplaySettingsA,
// GetDC, ReleaseDC, GetDeviceCaps, GetDeviceGammaRamp, SetDeviceGammaRamp. A failed call
// answers as Windows answers that failure (FALSE, DISP_CHANGE_FAILED, NULL, 0) and
// changes nothing, except that a ReleaseDC made to fail still releases the context.
// The n-th call of `function` from now fails (1 = the next); several calls may be armed.
WIN32_TEST_API void failDisplayCall(const std::string& function, unsigned n);
// The n-th display call of any of those functions from now fails; 0 cancels.
WIN32_TEST_API void failAnyDisplayCall(unsigned n);
WIN32_TEST_API unsigned displayCallsSinceFailAny();
WIN32_TEST_API bool anyDisplayCallFailed();

// The gamma ramp: 256 red, 256 green, then 256 blue entries. The default is the linear
// ramp i * 257. Any ramp is accepted (as on a machine whose gamma range is not limited).
using GammaRamp = std::array<WORD, 768>;
WIN32_TEST_API GammaRamp gammaRamp();
WIN32_TEST_API void setGammaRamp(const GammaRamp& ramp);
WIN32_TEST_API GammaRamp linearGammaRamp();
WIN32_TEST_API unsigned gammaRampWrites();  // successful SetDeviceGammaRamp calls since reset

// ShowCursor's display count (0 by default: a mouse is installed), and its calls since reset.
WIN32_TEST_API int cursorDisplayCount();
WIN32_TEST_API unsigned showCursorCalls();

// Device contexts obtained and not yet released.
WIN32_TEST_API std::size_t openDeviceContexts();

}  // namespace win32test
