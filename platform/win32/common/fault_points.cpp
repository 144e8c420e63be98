#include "common/fault_points.h"

#include <win32_test_control.h>

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include <winsock.h>

#include "common/errors.h"
#include "common/process_wide.h"
#include "common/reset_hooks.h"

namespace {


struct FailableFunction {
  const char* name;
  DWORD usualError;
};

constexpr FailableFunction kFailable[] = {
#define WIN32_FAILABLE_ROW(name, usualError) {#name, usualError},
    WIN32_FAILABLE_FUNCTIONS(WIN32_FAILABLE_ROW)
#undef WIN32_FAILABLE_ROW
};
constexpr std::size_t kFailableCount = std::size(kFailable);

struct Armed {
  unsigned countdown = 0;  // the call that brings it from 1 to 0 fails
  DWORD error = 0;
};

// The counts are kept without the lock, which guards the armed failures; `armed` tells a
// call whether it needs the lock at all.
struct FaultPoints {
  std::array<std::atomic<unsigned>, kFailableCount> callsOf{};
  std::atomic<unsigned> callsSinceFailAny{0};
  std::atomic<bool> armed{false};
  std::mutex mutex;
  std::array<Armed, kFailableCount> byFunction{};
  Armed any;
  bool failed = false;

  // With the lock held: whether any failure is still to come.
  void noteArmed() {
    bool some = any.countdown != 0;
    for (const Armed& armedCall : byFunction) some = some || armedCall.countdown != 0;
    armed.store(some, std::memory_order_release);
  }
};

FaultPoints& faultPoints() { return win32::processWide<FaultPoints>(); }

const win32::ResetHook resetFaultPoints([] {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  for (std::atomic<unsigned>& calls : points.callsOf) calls.store(0, std::memory_order_relaxed);
  points.callsSinceFailAny.store(0, std::memory_order_relaxed);
  points.byFunction = {};
  points.any = {};
  points.failed = false;
  points.noteArmed();
});

std::size_t indexOf(const std::string& function) {
  for (std::size_t i = 0; i < kFailableCount; ++i) {
    if (function == kFailable[i].name) return i;
  }
  throw std::invalid_argument(function + " is not a failable function");
}

// True when this call is the armed one.
bool fires(Armed& armed) { return armed.countdown != 0 && --armed.countdown == 0; }

}  // namespace

namespace win32 {

bool failsNow(Failable function) {
  const auto index = static_cast<std::size_t>(function);
  FaultPoints& points = faultPoints();
  points.callsOf[index].fetch_add(1, std::memory_order_relaxed);
  points.callsSinceFailAny.fetch_add(1, std::memory_order_relaxed);
  if (!points.armed.load(std::memory_order_acquire)) return false;
  DWORD error = 0;
  {
    std::lock_guard lock(points.mutex);
    Armed& byName = points.byFunction[index];
    const bool failsByName = fires(byName);
    const bool failsByCount = fires(points.any);
    if (!failsByName && !failsByCount) return false;
    points.failed = points.failed || failsByCount;
    error = failsByName ? byName.error : points.any.error;
    points.noteArmed();
  }
  setLastError(error != 0 ? error : kFailable[index].usualError);
  return true;
}

}  // namespace win32

namespace win32test {

void failCall(const std::string& function, unsigned n, DWORD error) {
  const std::size_t index = indexOf(function);
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  points.byFunction[index] = {n, error};
  points.noteArmed();
}

void failAnyCall(unsigned n, DWORD error) {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  points.any = {n, error};
  points.callsSinceFailAny.store(0, std::memory_order_relaxed);
  points.failed = false;
  points.noteArmed();
}

unsigned failableCalls() { return faultPoints().callsSinceFailAny.load(std::memory_order_relaxed); }

unsigned callsOf(const std::string& function) {
  return faultPoints().callsOf[indexOf(function)].load(std::memory_order_relaxed);
}

bool callFailed() {
  FaultPoints& points = faultPoints();
  std::lock_guard lock(points.mutex);
  return points.failed;
}

}  // namespace win32test
