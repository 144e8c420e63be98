/*
 * Lets a test make a chosen user32 call fail. The failable functions ask failsNow, which counts
 * the call and steps two countdowns, one for the function's name and one shared by all names. A
 * test arms a countdown first, runs its code, then reads the count and whether the shared
 * countdown fired. All of this is one process-wide record behind one mutex.
 */
#include "user32/fault_points.h"

#include <map>
#include <mutex>
#include <string>

#include <win32_test_windows.h>

#include "common/errors.h"
#include "common/process_wide.h"
#include "common/reset_hooks.h"

namespace {

struct Armed {
  unsigned countdown = 0;  // the call that brings it from 1 to 0 fails
  DWORD error = 0;
};

struct FaultPoints {
  std::mutex mutex;
  std::map<std::string, Armed> byFunction;
  Armed any;
  unsigned calls = 0;
  bool failed = false;
};

FaultPoints& faultPoints() { return win32::processWide<FaultPoints>(); }

const win32::ResetHook resetFaultPoints([] {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  points.byFunction.clear();
  points.any = {};
  points.calls = 0;
  points.failed = false;
});

// True when this call is the armed one.
bool fires(Armed& armed) { return armed.countdown != 0 && --armed.countdown == 0; }

}  // namespace

namespace win32::user32 {

bool failsNow(const char* function, DWORD usualError) {
  FaultPoints& points = faultPoints();
  DWORD error = 0;
  {
    std::lock_guard lock(points.mutex);
    ++points.calls;
    const auto found = points.byFunction.find(function);
    const bool byName = found != points.byFunction.end() && fires(found->second);
    // Stepped even when the named countdown has just fired. Joining both into one || expression
    // would skip this one and shift the call it fails.
    const bool byCount = fires(points.any);
    if (!byName && !byCount) return false;
    // Stays true once set, and only the shared countdown sets it: a failure armed by name leaves
    // it as it was.
    points.failed = points.failed || byCount;
    error = byName ? found->second.error : points.any.error;
  }
  setLastError(error != 0 ? error : usualError);
  return true;
}

}  // namespace win32::user32

namespace win32test {

void failUser32Call(const std::string& function, unsigned n, DWORD error) {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  // Replaces an earlier arming of this name: n = 1 fails the next call, n = 0 disarms it.
  points.byFunction[function] = {n, error};
}

void failAnyUser32Call(unsigned n, DWORD error) {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  points.any = {n, error};
  points.calls = 0;
  points.failed = false;
}

unsigned user32FailableCalls() {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  return points.calls;
}

bool user32CallFailed() {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  return points.failed;
}

}  // namespace win32test
