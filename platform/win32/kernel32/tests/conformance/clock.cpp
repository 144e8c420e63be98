// GetTickCount and Sleep.
#include <chrono>

#include "conformance.h"

namespace {

TEST(TickCount, KeepsPaceWithTheSteadyClock) {
  // Spins (no sleep) for 100 ms of the steady clock; the tick count moves as much, in
  // steps of up to 16 ms, and never back.
  using std::chrono::milliseconds;
  const auto start = std::chrono::steady_clock::now();
  const DWORD first = GetTickCount();
  DWORD previous = first;
  while (std::chrono::steady_clock::now() - start < milliseconds(100)) {
    const DWORD now = GetTickCount();
    ASSERT_GE(now - first, previous - first) << "the tick count went back";
    previous = now;
  }
  const DWORD moved = GetTickCount() - first;
  const auto elapsed = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(moved, 100ul - 32);
  EXPECT_LE(moved, static_cast<DWORD>(elapsed) + 32);
}

TEST(TickCount, SleepZeroReturns) {
  const DWORD before = GetTickCount();
  Sleep(0);
  EXPECT_LT(GetTickCount() - before, 1000ul);
}

}  // namespace
