/*
 * Checks GetTickCount and Sleep on the real clock and on the virtual clock that tests can set,
 * advance and step.
 */
#include <chrono>

#include "test_support.h"

namespace {

using Clock = Win32Test;

TEST_F(Clock, RealClockCountsMilliseconds) {
  const DWORD before = GetTickCount();
  Sleep(20);
  // Unsigned subtraction stays right even if the count wraps between the readings.
  const DWORD elapsed = GetTickCount() - before;
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 10000u);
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
  // Half of the 60 seconds asked for, so a real wait fails while a slow machine passes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(GetTickCount(), 60005u);
}

TEST_F(Clock, AutoStepAdvancesAfterEveryReading) {
  win32test::useVirtualClock(100);
  win32test::setClockAutoStep(16);
  // The step follows the reading, so the first one still shows the start value.
  EXPECT_EQ(GetTickCount(), 100u);
  EXPECT_EQ(GetTickCount(), 116u);
  EXPECT_EQ(GetTickCount(), 132u);
}

TEST_F(Clock, VirtualClockWrapsAt32Bits) {
  win32test::useVirtualClock(0xFFFFFFF0u);
  win32test::advanceClock(0x20);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10.
  EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST_F(Clock, ResetReturnsToTheRealClock) {
  win32test::useVirtualClock(7);
  win32test::setClockAutoStep(1);
  win32test::reset();
  const DWORD before = GetTickCount();
  Sleep(20);
  EXPECT_GE(GetTickCount() - before, 20u);
}

}  // namespace
