// The cursor's display count: shown while it is 0 or more. With a mouse installed it
// starts at 0.
#include <mutex>

#include <windows.h>
#include <win32_seam/display.h>

#include "common/errors.h"
#include "common/process_wide.h"
#include "common/reset_hooks.h"
#include "common/system_library.h"

namespace {

struct Cursor {
  std::mutex mutex;
  int displayCount = 0;
  unsigned calls = 0;
};

Cursor& cursor() { return win32::processWide<Cursor>(); }

const win32::ResetHook resetCursor([] {
  Cursor& state = cursor();
  std::lock_guard lock(state.mutex);
  state.displayCount = 0;
  state.calls = 0;
});

}  // namespace

namespace win32::seam {

int cursorDisplayCount() {
  Cursor& state = cursor();
  std::lock_guard lock(state.mutex);
  return state.displayCount;
}

unsigned showCursorCalls() {
  Cursor& state = cursor();
  std::lock_guard lock(state.mutex);
  return state.calls;
}

}  // namespace win32::seam

extern "C" {

int WINAPI ShowCursor(BOOL bShow) {
  return win32::guarded(0, [&] {
    Cursor& state = cursor();
    std::lock_guard lock(state.mutex);
    ++state.calls;
    state.displayCount += bShow ? 1 : -1;
    return state.displayCount;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Cursor("USER32", {WIN32_EXPORT(ShowCursor)});

}  // namespace
