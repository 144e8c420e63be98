// GetTimeZoneInformation: this machine's zone, whatever it is: the answer says which time is
// in effect, the yearly changes are well-formed rules, and the biases agree with the
// C library's own view of local time.
#include <ctime>
#include <iostream>

#include "conformance.h"

namespace {

bool Terminated(const WCHAR (&name)[32]) {
  for (WCHAR c : name) {
    if (c == 0) return true;
  }
  return false;
}

// A yearly change as Windows gives it: month, weekday, week of the month (5 for the last)
// and hour. Wine gives a zone that its own table of zones lacks (one whose rules changed
// since, as Cairo's) as this year's two dates instead, which is said.
void ExpectYearlyRule(const SYSTEMTIME& rule, const char* which) {
  if (OnWine() && rule.wYear != 0) {
    std::cout << "[ on Wine  ] " << which << " is a date of " << rule.wYear << ", where Windows gives a yearly rule\n";
    EXPECT_LE(rule.wDay, 31) << which;
  } else {
    EXPECT_EQ(rule.wYear, 0) << which;
    EXPECT_LE(rule.wDay, 5) << which;
  }
  EXPECT_GE(rule.wMonth, 1) << which;
  EXPECT_LE(rule.wMonth, 12) << which;
  EXPECT_LE(rule.wDayOfWeek, 6) << which;
  EXPECT_GE(rule.wDay, 1) << which;
  EXPECT_LE(rule.wHour, 23) << which;
}

// Minutes to add to local time to get UTC, from the C library's two readings of now.
long LibraryBiasNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  const std::tm utc = *std::gmtime(&now);
  // The readings are at most a day apart; across a new year the day numbers restart.
  const int days = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1) : local.tm_yday - utc.tm_yday;
  const long minutesEast = days * 24L * 60 + (local.tm_hour - utc.tm_hour) * 60L + (local.tm_min - utc.tm_min);
  return -minutesEast;
}

TEST(TimeZone, TheAnswerSaysWhichTimeIsInEffect) {
  // The library's bias is read around the answer; when the clocks changed between the
  // readings, the answer is asked for again.
  TIME_ZONE_INFORMATION info;
  DWORD answer = TIME_ZONE_ID_INVALID;
  long libraryBias = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    libraryBias = LibraryBiasNow();
    answer = GetTimeZoneInformation(&info);
    if (LibraryBiasNow() == libraryBias) break;
  }
  ASSERT_NE(answer, TIME_ZONE_ID_INVALID) << "error " << GetLastError();
  ASSERT_LE(answer, static_cast<DWORD>(TIME_ZONE_ID_DAYLIGHT));
  EXPECT_TRUE(Terminated(info.StandardName));
  EXPECT_TRUE(Terminated(info.DaylightName));
  if (answer == TIME_ZONE_ID_UNKNOWN) {
    EXPECT_EQ(info.StandardDate.wMonth, 0);
    EXPECT_EQ(info.DaylightDate.wMonth, 0);
  } else {
    ExpectYearlyRule(info.StandardDate, "StandardDate");
    ExpectYearlyRule(info.DaylightDate, "DaylightDate");
    EXPECT_NE(info.DaylightBias, info.StandardBias);
  }
  const LONG inEffect = info.Bias + (answer == TIME_ZONE_ID_DAYLIGHT   ? info.DaylightBias
                                     : answer == TIME_ZONE_ID_STANDARD ? info.StandardBias
                                                                       : 0);
  if (libraryKnowsTheZone()) {
    EXPECT_EQ(inEffect, libraryBias) << "answer " << answer << ", bias " << info.Bias;
  }
  EXPECT_GE(info.Bias, -14 * 60);
  EXPECT_LE(info.Bias, 12 * 60);
}

}  // namespace
