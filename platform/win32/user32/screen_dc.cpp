// The screen's device context: GetDC(NULL), or GetDC of the desktop window, hands out one
// per call until it is released. GetDC of any other window gives one of that window's.
#include <windows.h>

#include "common/display.h"
#include "common/errors.h"
#include "common/fault_points.h"
#include "common/system_library.h"
#include "user32/window_dc.h"

namespace {

// Device context values: multiples of 4 in a range of their own, not reused soon.
constexpr std::uintptr_t kFirstDeviceContext = 0x40000000;
constexpr std::uintptr_t kDeviceContextSpan = 0x400000;

HDC newScreenDeviceContext(win32::Display& state) {
  std::uintptr_t value;
  do {
    value = kFirstDeviceContext + (state.nextDeviceContext % kDeviceContextSpan) * 4;
    ++state.nextDeviceContext;
  } while (state.deviceContexts.count(value) != 0);
  state.deviceContexts.insert(value);
  return reinterpret_cast<HDC>(value);
}

// The screen is no window, or the desktop window that covers it.
bool isScreen(HWND window) { return window == nullptr || window == GetDesktopWindow(); }

}  // namespace

extern "C" {

HDC WINAPI GetDC(HWND hWnd) {
  return win32::guarded(HDC(nullptr), [&]() -> HDC {
    if (!isScreen(hWnd)) return win32::user32::windowDeviceContext(hWnd);
    const auto state = win32::display.lock();
    if (win32::failsNow(win32::Failable::GetDC)) return nullptr;
    return newScreenDeviceContext(*state);
  });
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
  return win32::guarded(0, [&]() -> int {
    if (!isScreen(hWnd)) return win32::user32::releaseWindowDeviceContext(hWnd, hDC) ? 1 : 0;
    const auto state = win32::display.lock();
    const bool released = state->deviceContexts.erase(reinterpret_cast<std::uintptr_t>(hDC)) != 0;
    const bool failing = win32::failsNow(win32::Failable::ReleaseDC);
    return released && !failing ? 1 : 0;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32ScreenDeviceContext("USER32", {
    WIN32_EXPORT(GetDC),
    WIN32_EXPORT(ReleaseDC),
});

}  // namespace
