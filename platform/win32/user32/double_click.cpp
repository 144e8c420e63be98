// The mouse's double-click time, a setting of the machine.
#include <windows.h>

#include "common/errors.h"
#include "common/shared_state.h"
#include "common/system_library.h"

namespace {

// Serves as the starting value, as the value a reset restores and as the meaning of an interval of
// 0.
constexpr UINT kDefaultDoubleClickTime = 500;
constexpr UINT kLongestDoubleClickTime = 5000;

struct DoubleClick {
  UINT milliseconds = kDefaultDoubleClickTime;
};

const win32::SharedState<DoubleClick> doubleClick;

}  // namespace

extern "C" {

UINT WINAPI GetDoubleClickTime(void) {
  return win32::guarded(kDefaultDoubleClickTime, [] {
    return doubleClick.lock()->milliseconds;
  });
}

BOOL WINAPI SetDoubleClickTime(UINT uInterval) {
  return win32::guarded(FALSE, [&] {
    const auto setting = doubleClick.lock();
    setting->milliseconds = uInterval == 0 ? kDefaultDoubleClickTime
                            : uInterval > kLongestDoubleClickTime ? kLongestDoubleClickTime
                                                                  : uInterval;
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32DoubleClick("USER32", {
    WIN32_EXPORT(GetDoubleClickTime),
    WIN32_EXPORT(SetDoubleClickTime),
});

}  // namespace
