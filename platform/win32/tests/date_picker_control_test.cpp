// What a test sets for the date picker and what it stands on: the system's version and
// the user's date separator.
#include <win32_test_date_picker.h>

#include "test_support.h"

namespace {

using DatePickerControl = Win32Test;

TEST_F(DatePickerControl, TheVersionATestSets) {
  EXPECT_EQ(GetVersion(), 0x0A280105ul) << "Windows XP by default";
  win32test::setWindowsVersion(4, 10, 2222, false);
  // The low byte is the major version, the next the minor, and the high word the build. 4.10 gives
  // 0x0A04 and build 2222 is 0x08AE; the false argument sets the top bit, which marks a system
  // outside the NT line, making 0x88AE0A04.
  EXPECT_EQ(GetVersion(), 0x88AE0A04ul);
  win32test::setWindowsVersion(6, 1, 7601, true);
  // With the NT line the top bit stays clear: build 7601 is 0x1DB1 and 6.1 is 0x0106.
  EXPECT_EQ(GetVersion(), 0x1DB10106ul);
  win32test::reset();
  EXPECT_EQ(GetVersion(), 0x0A280105ul);
}

TEST_F(DatePickerControl, TheSeparatorATestSets) {
  char text[16] = {};
  win32test::setDateSeparator(".");
  // The returned count includes the NUL: one character gives 2, and the eight of M.d.yyyy below
  // give 9.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, sizeof text), 2);
  EXPECT_STREQ(text, ".");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SSHORTDATE, text, sizeof text), 9);
  EXPECT_STREQ(text, "M.d.yyyy");
  // Five characters are set and the first three kept, which with the NUL makes 4.
  win32test::setDateSeparator(" - //");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, sizeof text), 4) << "at most three characters";
  EXPECT_STREQ(text, " - ");
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  win32test::reset();
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, sizeof text), 2);
  EXPECT_STREQ(text, "/");
}

}  // namespace
