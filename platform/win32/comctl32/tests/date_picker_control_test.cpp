// What a test sets for the date picker and what it stands on: the system's version, the
// user's date separator, the screen's dots per inch, and what a user does with a picker.
#include <commctrl.h>
#include <win32_test_date_picker.h>
#include <win32_test_windows.h>

#include <vector>

#include "conformance/picker_fixture.h"
#include "test_support.h"

namespace {

using DatePickerControl = Win32Test;

class UserOfAPicker : public PickerFixture {
 protected:
  void TearDown() override {
    PickerFixture::TearDown();
    win32test::reset();
  }
};

TEST_F(UserOfAPicker, PickingADateTicksTheBoxAndTellsTheParent) {
  HWND picker = makePicker(DTS_SHOWNONE);
  ASSERT_TRUE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
  EXPECT_TRUE(win32test::pickDate(picker, Date(2010, 7, 4)));
  ASSERT_EQ(told().size(), 1u);
  EXPECT_EQ(told()[0].from, picker);
  EXPECT_EQ(told()[0].flags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(told()[0].date.wDay, 4);
  EXPECT_EQ(told()[0].date.wDayOfWeek, 0) << "a Sunday";
  EXPECT_EQ(DateOf(picker).wYear, 2010);

  EXPECT_TRUE(win32test::tickPickerBox(picker, false));
  ASSERT_EQ(told().size(), 2u);
  EXPECT_EQ(told()[1].flags, static_cast<DWORD>(GDT_NONE));
  DateOf(picker, GDT_NONE);
  EXPECT_FALSE(win32test::pickDate(picker, Date(2010, 2, 30))) << "no such day";
  EXPECT_EQ(told().size(), 2u);
}

TEST_F(UserOfAPicker, APickerWithoutABoxCannotBeUnticked) {
  HWND picker = makePicker();
  EXPECT_FALSE(win32test::tickPickerBox(picker, false));
  EXPECT_FALSE(win32test::pickDate(parent(), Date(2010, 7, 4))) << "no picker";
  EXPECT_TRUE(told().empty());
}

TEST_F(UserOfAPicker, TheFormatAndTheTextShown) {
  HWND picker = makePicker();
  const SYSTEMTIME date = Date(2004, 2, 9);
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  EXPECT_EQ(win32test::pickerFormat(picker), "M/d/yyyy") << "the user's short date";
  EXPECT_EQ(win32test::pickerText(picker), "2/9/2004");
  win32test::setDateSeparator(".");
  EXPECT_EQ(win32test::pickerText(picker), "2.9.2004");
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {"dd.MM.yyyy", "09.02.2004"},
      {"yyyy-MM-dd", "2004-02-09"},
      {"ddd d MMM yy", "Mon 9 Feb 04"},
      {"dddd, MMMM d", "Monday, February 9"},
      {"'day' d 'o''clock' M", "day 9 o'clock 2"},
  };
  for (const Case& c : cases) {
    SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(c.format));
    EXPECT_EQ(win32test::pickerFormat(picker), c.format);
    EXPECT_EQ(win32test::pickerText(picker), c.text) << c.format;
  }
  EXPECT_EQ(win32test::pickerText(parent()), "") << "no picker";
}

TEST_F(DatePickerControl, FontsAliveAndTheScreensDotsPerInch) {
  const std::size_t before = win32test::liveFonts();
  LOGFONTA description{};
  HFONT font = CreateFontIndirectA(&description);
  EXPECT_EQ(win32test::liveFonts(), before + 1);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(win32test::liveFonts(), before);

  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  win32test::setScreenDotsPerInch(120);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
  win32test::reset();
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  ReleaseDC(nullptr, screen);
}

TEST_F(DatePickerControl, TheVersionATestSets) {
  EXPECT_EQ(GetVersion(), 0x0A280105ul) << "Windows XP by default";
  win32test::setWindowsVersion(4, 10, 2222, false);
  EXPECT_EQ(GetVersion(), 0x88AE0A04ul);
  win32test::setWindowsVersion(6, 1, 7601, true);
  EXPECT_EQ(GetVersion(), 0x1DB10106ul);
  win32test::reset();
  EXPECT_EQ(GetVersion(), 0x0A280105ul);
}

TEST_F(DatePickerControl, TheSeparatorATestSets) {
  char text[16] = {};
  win32test::setDateSeparator(".");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, sizeof text), 2);
  EXPECT_STREQ(text, ".");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SSHORTDATE, text, sizeof text), 9);
  EXPECT_STREQ(text, "M.d.yyyy");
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
