// Device capabilities of the screen's device contexts, which follow the display's
// current mode, and its dots per inch. A window's device context and a memory device
// context (made compatible with the screen) answer as the screen does.
#include <windows.h>

#include "common/display.h"
#include "common/errors.h"
#include "common/fault_points.h"
#include "common/gdi_objects.h"
#include "common/system_library.h"

namespace {

bool isGdiDeviceContext(HDC hdc) {
  win32::gdi::Objects& objects = win32::gdi::objects();
  std::lock_guard lock(objects.mutex);
  return objects.deviceContext(hdc) != nullptr;
}

}  // namespace

extern "C" {

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  return win32::guarded(0, [&]() -> int {
    const bool ofTheScreen = isGdiDeviceContext(hdc);
    const auto state = win32::display.lock();
    if (win32::failsNow(win32::Failable::GetDeviceCaps)) return 0;
    if (!ofTheScreen && !win32::isScreenDeviceContext(*state, hdc)) return 0;
    if (state->modes.empty()) return 0;
    const win32::seam::DisplayMode& mode = state->modes[state->current];
    switch (index) {
      case HORZRES: return static_cast<int>(mode.width);
      case VERTRES: return static_cast<int>(mode.height);
      case BITSPIXEL: return static_cast<int>(mode.bitsPerPixel);
      case PLANES: return 1;
      case VREFRESH: return static_cast<int>(mode.frequency);
      case LOGPIXELSX:
      case LOGPIXELSY: return state->dotsPerInch;
      default: return 0;
    }
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32DisplayCaps("GDI32", {WIN32_EXPORT(GetDeviceCaps)});

}  // namespace
