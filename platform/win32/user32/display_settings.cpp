// Display settings of the primary display: its modes in enumeration order, the current
// mode, and the registry mode that a change without a record returns to.
#include <cctype>

#include <windows.h>

#include "common/display.h"
#include "common/errors.h"
#include "common/fault_points.h"
#include "common/system_library.h"

namespace {

using win32::seam::DisplayMode;

bool isPrimaryDisplay(LPCSTR deviceName) {
  if (deviceName == nullptr) return true;
  const char primary[] = "\\\\.\\DISPLAY1";
  for (std::size_t i = 0;; ++i) {
    if (std::toupper(static_cast<unsigned char>(deviceName[i])) != primary[i]) return false;
    if (primary[i] == 0) return true;
  }
}

// Fills the mode members of a record; what lies beyond them (and so beyond the smallest
// form a caller may pass) stays as the caller left it.
void fillRecord(DEVMODEA& record, const DisplayMode& mode) {
  record.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
  record.dmBitsPerPel = mode.bitsPerPixel;
  record.dmPelsWidth = mode.width;
  record.dmPelsHeight = mode.height;
  record.dmDisplayFlags = 0;
  record.dmDisplayFrequency = mode.frequency;
}

// 0 and 1 ask for the display's default rate.
bool asksForFrequency(const DEVMODEA& record) {
  return (record.dmFields & DM_DISPLAYFREQUENCY) && record.dmDisplayFrequency > 1;
}

// The mode a record asks for: the members named in dmFields, the current mode's for the
// others. Without a frequency, the current one where the mode has it, else the first
// listed. Null when the display has no such mode.
const DisplayMode* modeAskedFor(const win32::Display& state, const DEVMODEA& record) {
  const DisplayMode& current = state.modes[state.current];
  DisplayMode asked = current;
  if (record.dmFields & DM_BITSPERPEL) asked.bitsPerPixel = record.dmBitsPerPel;
  if (record.dmFields & DM_PELSWIDTH) asked.width = record.dmPelsWidth;
  if (record.dmFields & DM_PELSHEIGHT) asked.height = record.dmPelsHeight;
  const bool anyFrequency = !asksForFrequency(record);
  if (!anyFrequency) asked.frequency = record.dmDisplayFrequency;

  const DisplayMode* first = nullptr;
  for (const DisplayMode& mode : state.modes) {
    if (mode.width != asked.width || mode.height != asked.height || mode.bitsPerPixel != asked.bitsPerPixel) continue;
    if (mode.frequency == asked.frequency) return &mode;
    if (anyFrequency && first == nullptr) first = &mode;
  }
  return first;
}

// The result of a change and the mode it takes the display to (null: none).
struct Change {
  LONG result;
  const DisplayMode* target;
};

Change changeSettings(win32::Display& state, const DEVMODEA* record, DWORD flags) {
  if (const auto failure = win32::failureOf(win32::Failable::ChangeDisplaySettingsA)) {
    return {static_cast<LONG>(failure->error), nullptr};
  }
  if (state.modes.empty()) return {DISP_CHANGE_FAILED, nullptr};
  const DisplayMode* target = record == nullptr ? &state.modes[state.registry] : modeAskedFor(state, *record);
  if (target == nullptr) return {DISP_CHANGE_BADMODE, nullptr};
  return {DISP_CHANGE_SUCCESSFUL, (flags & CDS_TEST) ? nullptr : target};
}

}  // namespace

extern "C" {

BOOL WINAPI EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode) {
  return win32::guarded(BOOL(FALSE), [&]() -> BOOL {
    if (lpDevMode == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, BOOL(FALSE));
    const auto state = win32::display.lock();
    if (win32::failsNow(win32::Failable::EnumDisplaySettingsA)) return FALSE;
    if (!isPrimaryDisplay(lpszDeviceName)) return FALSE;
    std::size_t index = iModeNum;
    if (iModeNum == ENUM_CURRENT_SETTINGS) index = state->current;
    if (iModeNum == ENUM_REGISTRY_SETTINGS) index = state->registry;
    if (index >= state->modes.size()) return FALSE;
    fillRecord(*lpDevMode, state->modes[index]);
    return TRUE;
  });
}

LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* lpDevMode, DWORD dwFlags) {
  return win32::guarded(LONG(DISP_CHANGE_FAILED), [&]() -> LONG {
    const auto state = win32::display.lock();
    const Change change = changeSettings(*state, lpDevMode, dwFlags);
    win32::seam::DisplayChange seen{lpDevMode != nullptr, dwFlags, 0, {}, change.result};
    if (lpDevMode != nullptr) {
      seen.fields = lpDevMode->dmFields;
      seen.asked = {lpDevMode->dmPelsWidth, lpDevMode->dmPelsHeight, lpDevMode->dmBitsPerPel,
                    lpDevMode->dmDisplayFrequency};
    }
    // Recorded before the display changes, so that a change is never made and reported
    // as failed.
    state->changes.push_back(seen);
    if (change.target != nullptr) {
      state->current = static_cast<std::size_t>(change.target - state->modes.data());
      if (dwFlags & CDS_UPDATEREGISTRY) state->registry = state->current;
    }
    return change.result;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32DisplaySettings("USER32", {
    WIN32_EXPORT(EnumDisplaySettingsA),
    WIN32_EXPORT(ChangeDisplaySettingsA),
});

}  // namespace
