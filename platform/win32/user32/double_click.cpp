// The mouse's double-click time, a setting of the machine.
#include <mutex>

#include <windows.h>

#include "common/errors.h"
#include "common/process_wide.h"
#include "common/reset_hooks.h"
#include "common/system_library.h"

namespace {

// Serves as the starting value, as the value a reset restores and as the meaning of an interval of
// 0.
constexpr UINT kDefaultDoubleClickTime = 500;
constexpr UINT kLongestDoubleClickTime = 5000;

struct DoubleClick {
  std::mutex mutex;
  UINT milliseconds = kDefaultDoubleClickTime;
};

DoubleClick& doubleClick() { return win32::processWide<DoubleClick>(); }

const win32::ResetHook resetDoubleClick([] {
  DoubleClick& setting = doubleClick();
  std::lock_guard lock(setting.mutex);
  setting.milliseconds = kDefaultDoubleClickTime;
});

}  // namespace

extern "C" {

UINT WINAPI GetDoubleClickTime(void) {
  return win32::guarded(kDefaultDoubleClickTime, [] {
    DoubleClick& setting = doubleClick();
    std::lock_guard lock(setting.mutex);
    return setting.milliseconds;
  });
}

BOOL WINAPI SetDoubleClickTime(UINT uInterval) {
  return win32::guarded(FALSE, [&] {
    DoubleClick& setting = doubleClick();
    std::lock_guard lock(setting.mutex);
    // Keeps the stored time within 1 to 5000: 0 stores 500, 6000 stores 5000, and 300 is stored as
    // it is.
    setting.milliseconds = uInterval == 0 ? kDefaultDoubleClickTime
                           : uInterval > kLongestDoubleClickTime ? kLongestDoubleClickTime
                                                                 : uInterval;
    // Clamping is not reported as a failure. A caller that asked for 6000 gets TRUE as well and
    // learns of the 5000 only from GetDoubleClickTime.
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
