// Device capabilities of the screen's device context, which follow the display's
// current mode, and its dots per inch.
#include <windows.h>

#include "common/display.h"
#include "common/errors.h"
#include "common/system_library.h"

extern "C" {

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  return win32::guarded(0, [&]() -> int {
    win32::Display& state = win32::display();
    std::lock_guard lock(state.mutex);
    if (state.failures.fails(win32::DisplayCall::GetDeviceCaps) || !win32::isScreenDeviceContext(state, hdc)) return 0;
    if (state.modes.empty()) return 0;
    const win32test::DisplayMode& mode = state.modes[state.current];
    switch (index) {
      case HORZRES: return static_cast<int>(mode.width);
      case VERTRES: return static_cast<int>(mode.height);
      case BITSPIXEL: return static_cast<int>(mode.bitsPerPixel);
      case PLANES: return 1;
      case VREFRESH: return static_cast<int>(mode.frequency);
      case LOGPIXELSX:
      case LOGPIXELSY: return state.dotsPerInch;
      default: return 0;
    }
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32DisplayCaps("GDI32", {WIN32_EXPORT(GetDeviceCaps)});

}  // namespace
