// GetTimeZoneInformation over zones given in TZ, at chosen moments: biases, the answer for
// the moment, and the yearly changes found from the zone.
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <optional>
#include <string>

#include <win32_test_machine.h>

#include "test_support.h"

namespace {

// The zone of the substitute's process for one test, put back afterwards.
class TimeZone : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    if (const char* zone = getenv("TZ")) saved_ = zone;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    Win32Test::TearDown();
  }

  // The answer for `zone` at the UTC date given.
  DWORD InfoAt(const char* zone, int year, int month, int day, TIME_ZONE_INFORMATION& info) {
    setenv("TZ", zone, 1);
    tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    win32test::setTimeZoneMoment(timegm(&date));
    return GetTimeZoneInformation(&info);
  }

 private:
  std::optional<std::string> saved_;
};

std::string Narrow(const WCHAR* name) {
  std::string text;
  for (; *name != 0; ++name) text += static_cast<char>(*name);
  return text;
}

struct Rule {
  WORD month, dayOfWeek, week, hour, minute;
};

void ExpectRule(const SYSTEMTIME& actual, const Rule& expected, const char* which) {
  EXPECT_EQ(actual.wYear, 0) << which;
  EXPECT_EQ(actual.wMonth, expected.month) << which;
  EXPECT_EQ(actual.wDayOfWeek, expected.dayOfWeek) << which;
  EXPECT_EQ(actual.wDay, expected.week) << which;
  EXPECT_EQ(actual.wHour, expected.hour) << which;
  EXPECT_EQ(actual.wMinute, expected.minute) << which;
}

TEST_F(TimeZone, ZonesWithoutDaylightTimeAnswerUnknown) {
  const struct {
    const char* zone;
    LONG bias;
  } cases[] = {{"XST-1", -60}, {"XST-1:30", -90}, {"XST3:30", 210}, {"UTC0", 0}, {"XST-14", -840}};
  for (const auto& c : cases) {
    TIME_ZONE_INFORMATION info;
    EXPECT_EQ(InfoAt(c.zone, 2026, 7, 1, info), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN)) << c.zone;
    EXPECT_EQ(info.Bias, c.bias) << c.zone;
    EXPECT_EQ(info.StandardBias, 0) << c.zone;
    EXPECT_EQ(info.DaylightBias, 0) << c.zone;
    EXPECT_EQ(info.StandardDate.wMonth, 0) << c.zone;
    EXPECT_EQ(info.DaylightDate.wMonth, 0) << c.zone;
    EXPECT_EQ(Narrow(info.StandardName), c.zone[0] == 'U' ? "UTC" : "XST") << c.zone;
  }
}

TEST_F(TimeZone, ZonesWithDaylightTimeAnswerForTheMoment) {
  const struct {
    const char* zone;
    int month;  // of the moment, in 2026
    DWORD answer;
    LONG bias;
    Rule standard, daylight;
    const char* standardName;
    const char* daylightName;
  } cases[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1, TIME_ZONE_ID_STANDARD, -60, {10, 0, 5, 3, 0}, {3, 0, 5, 2, 0}, "CET", "CEST"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 7, TIME_ZONE_ID_DAYLIGHT, -60, {10, 0, 5, 3, 0}, {3, 0, 5, 2, 0}, "CET", "CEST"},
      {"EST5EDT,M3.2.0,M11.1.0", 7, TIME_ZONE_ID_DAYLIGHT, 300, {11, 0, 1, 2, 0}, {3, 0, 2, 2, 0}, "EST", "EDT"},
      {"EST5EDT,M3.2.0,M11.1.0", 12, TIME_ZONE_ID_STANDARD, 300, {11, 0, 1, 2, 0}, {3, 0, 2, 2, 0}, "EST", "EDT"},
      // The southern summer spans the new year.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1, TIME_ZONE_ID_DAYLIGHT, -600, {4, 0, 1, 3, 0}, {10, 0, 1, 2, 0}, "AEST",
       "AEDT"},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", 6, TIME_ZONE_ID_STANDARD, -600, {4, 0, 1, 3, 0}, {10, 0, 1, 2, 0}, "AEST",
       "AEDT"},
      // Half an hour of daylight time, changing at half past one.
      {"LHST-10:30LHDT-11,M10.1.0,M4.1.0/2", 7, TIME_ZONE_ID_STANDARD, -630, {4, 0, 1, 2, 0}, {10, 0, 1, 2, 0},
       "LHST", "LHDT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " in month " + std::to_string(c.month));
    TIME_ZONE_INFORMATION info;
    EXPECT_EQ(InfoAt(c.zone, 2026, c.month, 15, info), c.answer);
    EXPECT_EQ(info.Bias, c.bias);
    EXPECT_EQ(info.StandardBias, 0);
    EXPECT_EQ(info.DaylightBias, c.zone[0] == 'L' ? -30 : -60);
    ExpectRule(info.StandardDate, c.standard, "StandardDate");
    ExpectRule(info.DaylightDate, c.daylight, "DaylightDate");
    EXPECT_EQ(Narrow(info.StandardName), c.standardName);
    EXPECT_EQ(Narrow(info.DaylightName), c.daylightName);
  }
}

TEST_F(TimeZone, ZonesOfTheSystemDatabase) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no zone database";
  TIME_ZONE_INFORMATION info;
  EXPECT_EQ(InfoAt("Europe/Berlin", 2026, 7, 1, info), static_cast<DWORD>(TIME_ZONE_ID_DAYLIGHT));
  EXPECT_EQ(info.Bias, -60);
  EXPECT_EQ(info.DaylightBias, -60);
  ExpectRule(info.StandardDate, {10, 0, 5, 3, 0}, "StandardDate");
  ExpectRule(info.DaylightDate, {3, 0, 5, 2, 0}, "DaylightDate");
  EXPECT_EQ(InfoAt("Asia/Kolkata", 2026, 7, 1, info), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
  EXPECT_EQ(info.Bias, -330);
}

TEST_F(TimeZone, ResetAnswersForNow) {
  TIME_ZONE_INFORMATION info;
  InfoAt("CET-1CEST,M3.5.0,M10.5.0/3", 2026, 1, 15, info);
  win32test::reset();
  // Now is in standard or daylight time, never "unknown" for this zone.
  EXPECT_NE(GetTimeZoneInformation(&info), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
  EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOACCESS));
}

}  // namespace
