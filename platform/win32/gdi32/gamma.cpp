// The display's gamma ramp, read and written through the screen's device context.
#include <cstring>

#include <windows.h>

#include "common/display.h"
#include "common/errors.h"
#include "common/fault_points.h"
#include "common/system_library.h"

namespace {

constexpr std::size_t kRampBytes = sizeof(win32::seam::GammaRamp);

// Runs `access` on the ramp when the call may go ahead.
template <class Access>
BOOL withRamp(win32::Failable function, HDC hdc, LPVOID ramp, Access access) {
  return win32::guarded(BOOL(FALSE), [&]() -> BOOL {
    if (ramp == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, BOOL(FALSE));
    const auto state = win32::display.lock();
    if (win32::failsNow(function)) return FALSE;
    if (!win32::isScreenDeviceContext(*state, hdc)) return win32::fail(ERROR_INVALID_HANDLE, BOOL(FALSE));
    access(*state);
    return TRUE;
  });
}

}  // namespace

extern "C" {

BOOL WINAPI GetDeviceGammaRamp(HDC hdc, LPVOID lpRamp) {
  return withRamp(win32::Failable::GetDeviceGammaRamp, hdc, lpRamp,
                  [&](win32::Display& state) { std::memcpy(lpRamp, state.ramp.data(), kRampBytes); });
}

BOOL WINAPI SetDeviceGammaRamp(HDC hdc, LPVOID lpRamp) {
  return withRamp(win32::Failable::SetDeviceGammaRamp, hdc, lpRamp, [&](win32::Display& state) {
    std::memcpy(state.ramp.data(), lpRamp, kRampBytes);
    ++state.rampWrites;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary gdi32Gamma("GDI32", {
    WIN32_EXPORT(GetDeviceGammaRamp),
    WIN32_EXPORT(SetDeviceGammaRamp),
});

}  // namespace
