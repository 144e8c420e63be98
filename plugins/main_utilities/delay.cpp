// DelayKZV: waiting on the tick clock in steps of 50 ms, yielding to the host and giving
// QuickTime's movies idle time after each.
#include <windows.h>

#include <qt/QuickTime.h>

#include <cstdint>

#include "system_utilities.h"

namespace {

constexpr DWORD kStepMilliseconds = 50;
// The longest wait the tick counter can measure: longer requests wait this long.
constexpr double kLongestDelayMilliseconds = 4294967295.0;

}  // namespace

// The time waited is summed from the clock's steps modulo its wrap, so that a wait that
// spans the counter's wrap (every 49.7 days) still lasts as long as asked.
void Delay(double seconds) {
  if (!(seconds > 0.0)) return;  // zero, negative and NaN
  const double asked = seconds * 1000.0;
  const uint64_t wanted = static_cast<uint64_t>(asked >= kLongestDelayMilliseconds ? kLongestDelayMilliseconds : asked);
  DWORD last = GetTickCount();
  uint64_t waited = 0;
  for (;;) {
    const DWORD now = GetTickCount();
    waited += static_cast<DWORD>(now - last);
    last = now;
    if (waited >= wanted) return;
    Sleep(kStepMilliseconds);
    REALYieldToRB();
    MoviesTask(nullptr, 0);  // every movie, no time limit
  }
}
