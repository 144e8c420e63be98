// The double-click time: 0 asks for the default of 500 milliseconds, and no time is longer
// than 5 seconds.
#include <initializer_list>
#include <utility>

#include "conformance.h"

namespace {

TEST(DoubleClickTime, ZeroSetsTheDefault) {
  const UINT saved = GetDoubleClickTime();
  EXPECT_GT(saved, 0u);
  EXPECT_TRUE(SetDoubleClickTime(0)) << "error " << GetLastError();
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  EXPECT_TRUE(SetDoubleClickTime(saved));
}

// Each time asked for, then the time set.
void ExpectTimesSet(std::initializer_list<std::pair<UINT, UINT>> cases) {
  const UINT saved = GetDoubleClickTime();
  for (const auto& [asked, set] : cases) {
    EXPECT_TRUE(SetDoubleClickTime(asked)) << asked << ", error " << GetLastError();
    EXPECT_EQ(GetDoubleClickTime(), set) << asked;
  }
  EXPECT_TRUE(SetDoubleClickTime(saved));
}

TEST(DoubleClickTime, UpToFiveSecondsTheTimeAsked) { ExpectTimesSet({{1, 1}, {4999, 4999}, {5000, 5000}}); }

// Windows sets 5 seconds for a longer double-click time; Wine keeps the time as asked.
TEST(DoubleClickTime, LINUX_ONLY(LongerThanFiveSecondsIsFiveSeconds)) {
  ExpectTimesSet({{5001, 5000}, {60000, 5000}, {0xFFFFFFFF, 5000}});
}

}  // namespace
