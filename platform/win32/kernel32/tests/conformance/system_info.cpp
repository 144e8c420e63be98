// GetVersion, GetLocalTime, MulDiv and the user's date settings through GetLocaleInfoA.
#include <cstring>
#include <ctime>
#include <string>

#include "conformance.h"

namespace {

TEST(SystemInfo, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int number, numerator, denominator, result;
  };
  const Case cases[] = {
      {12, 96, 72, 16}, {10, 96, 72, 13}, {8, 96, 72, 11}, {1, 1, 2, 1},   {-1, 1, 2, -1}, {3, 1, 2, 2},
      {-3, 1, 2, -2},   {2, 3, -4, -2},   {1, -1, 2, -1},  {5, 1, 0, -1},  {0, 1, 0, -1},  {0x7FFFFFFF, 2, 1, -1},
      {0x40000000, 4, 2, -1}, {0x7FFFFFFF, 1, 1, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(SystemInfo, GetVersionOfTheNtFamily) {
  const DWORD version = GetVersion();
  EXPECT_EQ(version & 0x80000000ul, 0u) << std::hex << version;
  EXPECT_GE(LOBYTE(version), 5) << "major version";
}

// Today as the C library sees it, where it knows this machine's zone; in any zone a date
// whose weekday is its own.
TEST(SystemInfo, GetLocalTimeIsTodayOnThisMachine) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::time_t before = std::time(nullptr);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::time_t after = std::time(nullptr);
    const std::tm today = *std::localtime(&before);
    if (std::localtime(&after)->tm_mday != today.tm_mday) continue;  // midnight passed: once more
    if (libraryKnowsTheZone()) {
      EXPECT_EQ(now.wYear, today.tm_year + 1900);
      EXPECT_EQ(now.wMonth, today.tm_mon + 1);
      EXPECT_EQ(now.wDay, today.tm_mday);
      EXPECT_EQ(now.wDayOfWeek, today.tm_wday);
    }
    std::tm noonOfThatDay{};
    noonOfThatDay.tm_year = now.wYear - 1900;
    noonOfThatDay.tm_mon = now.wMonth - 1;
    noonOfThatDay.tm_mday = now.wDay;
    noonOfThatDay.tm_hour = 12;
    std::mktime(&noonOfThatDay);
    EXPECT_EQ(now.wDayOfWeek, noonOfThatDay.tm_wday) << "the weekday of the date";
    EXPECT_LT(now.wHour, 24);
    EXPECT_LT(now.wMilliseconds, 1000);
    return;
  }
}

TEST(SystemInfo, TheUsersDateSeparator) {
  char separator[4] = {};
  const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, sizeof separator);
  ASSERT_GT(length, 1) << "error " << GetLastError();
  EXPECT_EQ(length, static_cast<int>(std::strlen(separator)) + 1);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, nullptr, 0), length) << "the length it needs";
  char format[80] = {};
  ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, format, sizeof format), 0);
  EXPECT_NE(std::string(format).find(separator), std::string::npos) << format;

  char small[1] = {'x'};
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
