// DelayKZV on the virtual tick clock: sleeps of 50 ms until the time has passed, a yield
// to the host after each, nothing at all for times that are no wait, and waits that span
// the tick counter's wrap or exceed what it can measure.
#include <windows.h>
#include <win32_test_control.h>

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>

#include <cmath>
#include <limits>
#include <vector>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

class DelayTest : public MainUtilitiesTest {
 protected:
  // Delays on the virtual clock from `start`; answers the clock's reading at each yield,
  // each moved on by `atYield` ms first.
  std::vector<DWORD> DelayFrom(DWORD start, double seconds, DWORD atYield = 0) {
    win32test::useVirtualClock(start);
    std::vector<DWORD> yields;
    host().setYieldHook([&] {
      win32test::advanceClock(atYield);
      yields.push_back(GetTickCount());
    });
    Global("DelayKZV", {seconds});
    host().setYieldHook(nullptr);
    elapsed_ = GetTickCount() - start;
    return yields;
  }

  DWORD elapsed_ = 0;
};

TEST_F(DelayTest, NoWaitReturnsAtOnce) {
  for (double seconds : {0.0, -0.0, -1.0, -1e300, -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), 0.0004}) {
    EXPECT_TRUE(DelayFrom(1000, seconds).empty()) << seconds;
    EXPECT_EQ(elapsed_, 0u) << seconds;
  }
}

TEST_F(DelayTest, SleepsInStepsOf50msWithAYieldAfterEach) {
  EXPECT_EQ(DelayFrom(1000, 0.12), (std::vector<DWORD>{1050, 1100, 1150}));
  EXPECT_EQ(elapsed_, 150u);
  EXPECT_EQ(DelayFrom(1000, 0.1), (std::vector<DWORD>{1050, 1100}));
  EXPECT_EQ(DelayFrom(1000, 0.001), (std::vector<DWORD>{1050}));
  // Time the host spends in a yield counts.
  EXPECT_EQ(DelayFrom(1000, 0.12, 100), (std::vector<DWORD>{1150}));
}

TEST_F(DelayTest, QuickTimesMoviesGetIdleTimeAtEachStep) {
  qttest::reset();
  const Movie first = qttest::makeMovie(qttest::MovieSpec());
  const Movie second = qttest::makeMovie(qttest::MovieSpec());
  DelayFrom(1000, 0.12);
  EXPECT_EQ(qttest::callsOf("MoviesTask"), 3u);
  EXPECT_EQ(qttest::movieTasks(first), 3u);
  EXPECT_EQ(qttest::movieTasks(second), 3u);
  DisposeMovie(first);
  DisposeMovie(second);
  EXPECT_EQ(qttest::liveMovies(), 0u);
}

TEST_F(DelayTest, AWaitAcrossTheCounterWrapLastsAsLong) {
  const DWORD start = 0xFFFFFFFFu - 60;
  EXPECT_EQ(DelayFrom(start, 0.12), (std::vector<DWORD>{start + 50, start + 100, start + 150}));
  EXPECT_EQ(elapsed_, 150u);
}

TEST_F(DelayTest, HugeWaitsLastAsLongAsTheCounterCanMeasure) {
  for (double seconds : {5e6, 1e300, std::numeric_limits<double>::infinity()}) {
    // Each yield takes 2^31 ms: the longest wait, 2^32 - 1 ms, is over after two.
    EXPECT_EQ(DelayFrom(0, seconds, 0x80000000u).size(), 2u) << seconds;
    EXPECT_EQ(elapsed_, 100u) << seconds;  // 2^32 + 100, modulo the counter
  }
  // 4,000,000 s is within it: about 1.86 steps of 2^31 ms.
  EXPECT_EQ(DelayFrom(0, 4e6, 0x80000000u).size(), 2u);
  EXPECT_EQ(DelayFrom(0, 2e6, 0x80000000u).size(), 1u);
}

TEST_F(DelayTest, ProgramCodeRunsAtEachYield) {
  win32test::useVirtualClock(0);
  int nested = 0;
  host().setYieldHook([&] {
    // A program delaying again from its yield handler waits on the same clock.
    if (nested++ == 0) Global("DelayKZV", {0.05});
  });
  Global("DelayKZV", {0.1});
  host().setYieldHook(nullptr);
  // The outer wait's first step, and the inner one's step within it.
  EXPECT_EQ(host().yieldCount(), 2);
  EXPECT_EQ(GetTickCount(), 100u);
}

}  // namespace
}  // namespace kzvmain
