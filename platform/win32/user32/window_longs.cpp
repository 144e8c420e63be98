#include "user32/window_longs.h"

#include <map>

#include "common/errors.h"
#include "common/process_wide.h"
#include "common/system_library.h"
#include "common/fault_points.h"

namespace win32::user32 {

namespace {
using Registered = std::map<int, WindowLong>;
// Reached through a call because WindowLongs objects in several files register during static
// initialization, whose order between files the language leaves open.
Registered& registered() { return processWide<Registered>(); }
}  // namespace

WindowLongs::WindowLongs(std::initializer_list<WindowLong> longs) {
  // An index registered twice keeps the later entry.
  for (const WindowLong& entry : longs) registered()[entry.index] = entry;
}

const WindowLong* findWindowLong(int index) {
  const auto found = registered().find(index);
  // The pointer stays good when more indices are registered, since std::map does not move its
  // entries.
  return found == registered().end() ? nullptr : &found->second;
}

}  // namespace win32::user32

namespace {

using win32::fail;
using win32::user32::findWindowLong;
using win32::user32::userObjects;
using win32::user32::Window;
using win32::user32::WindowLong;

// `body`(window, value) for a live window and a registered index, with the objects locked.
template <class Body>
LONG onWindowLong(HWND hWnd, int nIndex, win32::Failable function, Body body) {
  return win32::guarded(LONG(0), [&]() -> LONG {
    auto& objects = userObjects();
    std::lock_guard lock(objects.mutex);
    Window* window = objects.window(hWnd);
    if (window == nullptr) return fail(ERROR_INVALID_WINDOW_HANDLE, LONG(0));
    const WindowLong* value = findWindowLong(nIndex);
    if (value == nullptr) return fail(ERROR_INVALID_INDEX, LONG(0));
    if (win32::failsNow(function)) return LONG(0);
    return body(*window, *value);
  });
}

LONG getWindowLong(HWND hWnd, int nIndex, win32::Failable function) {
  return onWindowLong(hWnd, nIndex, function,
                      [](const Window& window, const WindowLong& value) { return value.get(window); });
}

// Answers the value before the change.
LONG setWindowLong(HWND hWnd, int nIndex, LONG dwNewLong, win32::Failable function) {
  return onWindowLong(hWnd, nIndex, function, [&](Window& window, const WindowLong& value) {
    const LONG previous = value.get(window);
    value.set(window, dwNewLong);
    return previous;
  });
}

}  // namespace

// The wide forms reach the same values: a window procedure is kept as it was installed,
// whichever form installed it, and read back as itself.
extern "C" {

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
  return getWindowLong(hWnd, nIndex, win32::Failable::GetWindowLongA);
}
LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  return setWindowLong(hWnd, nIndex, dwNewLong, win32::Failable::SetWindowLongA);
}
LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
  return getWindowLong(hWnd, nIndex, win32::Failable::GetWindowLongW);
}
LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  return setWindowLong(hWnd, nIndex, dwNewLong, win32::Failable::SetWindowLongW);
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32WindowLongs("USER32", {
    WIN32_EXPORT(GetWindowLongA),
    WIN32_EXPORT(SetWindowLongA),
    WIN32_EXPORT(GetWindowLongW),
    WIN32_EXPORT(SetWindowLongW),
});

}  // namespace
