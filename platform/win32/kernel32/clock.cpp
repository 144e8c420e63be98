// The tick clock: real milliseconds since boot by default, or a virtual clock that tests
// set and advance, in which Sleep passes time without waiting.
#include <sched.h>
#include <time.h>

#include <cerrno>

#include <windows.h>
#include <win32_seam/system.h>

#include "common/shared_state.h"

namespace {

struct TickClock {
  bool isVirtual = false;
  DWORD now = 0;
  DWORD autoStep = 0;
};

const win32::SharedState<TickClock> tickClock;

// CLOCK_BOOTTIME also counts time the machine spent suspended.
DWORD realTicks() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000u + now.tv_nsec / 1000000;
  return static_cast<DWORD>(ms);  // wraps after 49.7 days, as on Windows
}

void sleepFor(DWORD ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  // Splits into whole seconds and nanoseconds: 1500 ms gives 1 s and 500000000 ns.
  timespec remaining{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted nanosleep stores the unslept time in `remaining`, so the repeat waits only for
  // the rest.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace

namespace win32::seam {

void useVirtualClock(DWORD startMs) {
  const auto clock = tickClock.lock();
  clock->isVirtual = true;
  clock->now = startMs;
}

void useRealClock() {
  tickClock.lock()->isVirtual = false;
}

void advanceClock(DWORD ms) {
  tickClock.lock()->now += ms;
}

void setClockAutoStep(DWORD stepMs) {
  tickClock.lock()->autoStep = stepMs;
}

}  // namespace win32::seam

extern "C" {

DWORD WINAPI GetTickCount(void) {
  const auto clock = tickClock.lock();
  if (!clock->isVirtual) return realTicks();
  const DWORD now = clock->now;
  clock->now += clock->autoStep;
  return now;
}

void WINAPI Sleep(DWORD dwMilliseconds) {
  {
    const auto clock = tickClock.lock();
    if (clock->isVirtual) {
      clock->now += dwMilliseconds;
      return;
    }
  }
  sleepFor(dwMilliseconds);
}

}  // extern "C"
