#include <chrono>

#include "test_support.h"

namespace {

using Clock = Win32Test;

// Milliseconds of the steady clock since `start`.
DWORD SteadyMsSince(std::chrono::steady_clock::time_point start) {
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// The real tick clock moves with the steady clock, read while it runs, not slept through:
// at least the 20 ms spun, at most what the steady clock saw around both readings.
TEST_F(Clock, RealClockCountsMilliseconds) {
  const auto outer = std::chrono::steady_clock::now();
  const DWORD before = GetTickCount();
  const auto start = std::chrono::steady_clock::now();
  while (SteadyMsSince(start) < 20) {
  }
  const DWORD elapsed = GetTickCount() - before;
  EXPECT_GE(elapsed, 19u);
  EXPECT_LE(elapsed, SteadyMsSince(outer) + 1);
}

TEST_F(Clock, VirtualClockMovesOnlyWhenTold) {
  win32test::useVirtualClock(1000);
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_EQ(GetTickCount(), 1000u);
  win32test::advanceClock(16);
  EXPECT_EQ(GetTickCount(), 1016u);
}

TEST_F(Clock, SleepAdvancesTheVirtualClockWithoutWaiting) {
  win32test::useVirtualClock(5);
  const auto start = std::chrono::steady_clock::now();
  Sleep(60000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(GetTickCount(), 60005u);
}

TEST_F(Clock, AutoStepAdvancesAfterEveryReading) {
  win32test::useVirtualClock(100);
  win32test::setClockAutoStep(16);
  EXPECT_EQ(GetTickCount(), 100u);
  EXPECT_EQ(GetTickCount(), 116u);
  EXPECT_EQ(GetTickCount(), 132u);
}

TEST_F(Clock, VirtualClockWrapsAt32Bits) {
  win32test::useVirtualClock(0xFFFFFFF0u);
  win32test::advanceClock(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u);
}

// After reset, advancing the virtual clock moves the tick count no more than real time.
TEST_F(Clock, ResetReturnsToTheRealClock) {
  win32test::useVirtualClock(7);
  win32test::setClockAutoStep(1);
  win32test::reset();
  const auto outer = std::chrono::steady_clock::now();
  const DWORD before = GetTickCount();
  win32test::advanceClock(100000);
  const DWORD elapsed = GetTickCount() - before;
  EXPECT_LE(elapsed, SteadyMsSince(outer) + 1);
}

}  // namespace
