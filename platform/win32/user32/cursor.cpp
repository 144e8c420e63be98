// The cursor's display count: shown while it is 0 or more. With a mouse installed it
// starts at 0.
#include <windows.h>
#include <win32_seam/display.h>

#include "common/errors.h"
#include "common/shared_state.h"
#include "common/system_library.h"

namespace {

struct Cursor {
  int displayCount = 0;
  // Counts shows and hides alike, so a balanced pair (count 0, calls 2) can be told from no call
  // at all.
  unsigned calls = 0;
};

const win32::SharedState<Cursor> cursor;

}  // namespace

namespace win32::seam {

int cursorDisplayCount() {
  return cursor.lock()->displayCount;
}

unsigned showCursorCalls() {
  return cursor.lock()->calls;
}

}  // namespace win32::seam

extern "C" {

int WINAPI ShowCursor(BOOL bShow) {
  return win32::guarded(0, [&] {
    const auto state = cursor.lock();
    ++state->calls;
    state->displayCount += bShow ? 1 : -1;
    return state->displayCount;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Cursor("USER32", {WIN32_EXPORT(ShowCursor)});

}  // namespace
