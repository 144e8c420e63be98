#include <cstring>
#include <iostream>

#include "conformance.h"
#include "drawing_surface.h"
#include "picker_fixture.h"

namespace {

using DatePicker = PickerFixture;

TEST_F(DatePicker, InitCommonControlsExWantsItsRecordsSize) {
  const INITCOMMONCONTROLSEX wrongSize{4, ICC_DATE_CLASSES};
  EXPECT_FALSE(InitCommonControlsEx(&wrongSize));
  const INITCOMMONCONTROLSEX again{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&again)) << "registering twice is no failure";
}

TEST_F(DatePicker, ANewPickerHoldsToday) {
  SYSTEMTIME before{};
  GetLocalTime(&before);
  HWND picker = makePicker();
  ASSERT_NE(picker, nullptr) << "error " << GetLastError();
  const SYSTEMTIME date = DateOf(picker);
  SYSTEMTIME after{};
  GetLocalTime(&after);
  const bool sameDay = date.wYear == before.wYear && date.wMonth == before.wMonth && date.wDay == before.wDay;
  const bool nextDay = date.wYear == after.wYear && date.wMonth == after.wMonth && date.wDay == after.wDay;
  EXPECT_TRUE(sameDay || nextDay) << date.wYear << "-" << date.wMonth << "-" << date.wDay;
  EXPECT_TRUE(told().empty());
}

TEST_F(DatePicker, TheProgramSetsDatesItTakesWithoutTellingTheParent) {
  HWND picker = makePicker();
  ASSERT_NE(picker, nullptr);
  SYSTEMTIME leapDay = Date(2004, 2, 29);
  leapDay.wHour = 13;
  EXPECT_TRUE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&leapDay)));
  const SYSTEMTIME read = DateOf(picker);
  EXPECT_EQ(read.wYear, 2004);
  EXPECT_EQ(read.wMonth, 2);
  EXPECT_EQ(read.wDay, 29);
  EXPECT_EQ(read.wDayOfWeek, 0) << "a Sunday";
  EXPECT_EQ(read.wHour, 13);

  SYSTEMTIME refused[] = {Date(2004, 13, 1), Date(2003, 2, 29), Date(2004, 4, 31), Date(2004, 1, 0), leapDay};
  refused[4].wHour = 25;
  for (const SYSTEMTIME& date : refused) {
    EXPECT_FALSE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date)))
        << date.wYear << "-" << date.wMonth << "-" << date.wDay << " " << date.wHour;
  }
  EXPECT_EQ(DateOf(picker).wDay, 29) << "a refused date changes nothing";
  EXPECT_FALSE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0)) << "no check box to untick";
  EXPECT_TRUE(told().empty());
}

TEST_F(DatePicker, ACheckBoxCanLeaveItWithoutADate) {
  HWND picker = makePicker(DTS_SHOWNONE);
  ASSERT_NE(picker, nullptr);
  // Windows ticks the box of a new picker; Wine leaves it unticked and answers 0 to
  // GDT_NONE, though it unticks the box.
  SYSTEMTIME ignored{};
  const LRESULT first = SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&ignored));
  const LRESULT unticked = SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
  if (OnWine()) {
    EXPECT_EQ(first, GDT_NONE) << "Wine's known difference changed";
    EXPECT_EQ(unticked, FALSE) << "Wine's known difference changed";
    std::cout << "[ on Wine  ] a new picker's box is unticked, and GDT_NONE answers 0\n";
  } else {
    EXPECT_EQ(first, GDT_VALID);
    EXPECT_TRUE(unticked);
  }
  DateOf(picker, GDT_NONE);
  const SYSTEMTIME date = Date(1999, 12, 31);
  EXPECT_TRUE(SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date)));
  EXPECT_EQ(DateOf(picker, GDT_VALID).wYear, 1999);
  EXPECT_TRUE(told().empty());
}

TEST_F(DatePicker, FormatsAndFonts) {
  HWND picker = makePicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("dd.MM.yyyy")));
  EXPECT_TRUE(SendMessageA(picker, DTM_SETFORMATA, 0, 0)) << "back to the user's short date";

  LOGFONTA description{};
  description.lfHeight = -11;
  std::strcpy(description.lfFaceName, "MS Sans Serif");
  HFONT font = CreateFontIndirectA(&description);
  ASSERT_NE(font, nullptr);
  SendMessageA(picker, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(picker, WM_GETFONT, 0, 0)), font);
  DestroyWindow(picker);
  EXPECT_TRUE(DeleteObject(font));
}

// Whichever field the right arrow selects, up steps it by one and down steps it back, and
// the parent is told of both changes.
TEST_F(DatePicker, ArrowKeysStepTheSelectedField) {
  const SYSTEMTIME start = Date(2004, 2, 10);
  HWND picker = focusedPicker(start);
  ASSERT_NE(picker, nullptr);
  SendMessageA(picker, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(picker, WM_KEYDOWN, VK_UP, 0);
  const SYSTEMTIME up = DateOf(picker);
  const int steps = (up.wYear - start.wYear) + (up.wMonth - start.wMonth) + (up.wDay - start.wDay);
  const int fieldsMoved = (up.wYear != start.wYear) + (up.wMonth != start.wMonth) + (up.wDay != start.wDay);
  EXPECT_EQ(steps, 1) << up.wYear << "-" << up.wMonth << "-" << up.wDay;
  EXPECT_EQ(fieldsMoved, 1);
  SendMessageA(picker, WM_KEYDOWN, VK_DOWN, 0);
  const SYSTEMTIME down = DateOf(picker);
  EXPECT_TRUE(down.wYear == start.wYear && down.wMonth == start.wMonth && down.wDay == start.wDay)
      << down.wYear << "-" << down.wMonth << "-" << down.wDay;
  ASSERT_EQ(told().size(), 2u) << "the user's changes are told";
  EXPECT_EQ(told()[0].from, picker);
  EXPECT_EQ(told()[0].flags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(told()[0].date.wDay, up.wDay);
  EXPECT_EQ(told()[0].date.wMonth, up.wMonth);
  EXPECT_EQ(told()[1].date.wDay, start.wDay);
  EXPECT_EQ(told()[1].date.wMonth, start.wMonth);
}

// Windows' picker selects its first field when it takes the focus; left and right move the
// selection between fields and up steps the selected one. Headless Wine selects no field, and
// the same keys step the day (29 to 1 February).
TEST_F(DatePicker, LINUX_ONLY(ArrowKeysSelectAFieldAndStepIt)) {
  HWND picker = focusedPicker(Date(2004, 2, 29));
  ASSERT_NE(picker, nullptr);
  // From the day, right selects the month and up steps it; the day keeps within March.
  SendMessageA(picker, WM_KEYDOWN, VK_LEFT, 0);
  SendMessageA(picker, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(picker, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(picker, WM_KEYDOWN, VK_UP, 0);
  const SYSTEMTIME stepped = DateOf(picker);
  EXPECT_EQ(stepped.wMonth, 3);
  EXPECT_EQ(stepped.wDay, 29);
  ASSERT_EQ(told().size(), 1u) << "the user's change is told";
  EXPECT_EQ(told()[0].from, picker);
  EXPECT_EQ(told()[0].flags, static_cast<DWORD>(GDT_VALID));
  EXPECT_EQ(told()[0].date.wMonth, 3);
}

TEST_F(DatePicker, WmPrintDrawsThePickerIntoADeviceContext) {
  HWND picker = makePicker();
  ASSERT_NE(picker, nullptr);
  const SYSTEMTIME date = Date(2004, 2, 29);
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  DrawingSurface surface(102, 25);
  ASSERT_TRUE(surface.ready());
  SendMessageA(picker, WM_PRINT, reinterpret_cast<WPARAM>(surface.dc()), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_GT(surface.darkPixels({2, 2, 60, 23}), 20) << "the date's text";
  EXPECT_LT(surface.darkPixels({2, 2, 60, 23}), 60 * 21 / 2) << "on a light background";
}

TEST_F(DatePicker, GetSystemTimeWithoutARecord) {
  HWND picker = makePicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(SendMessageA(picker, DTM_GETSYSTEMTIME, 0, 0), GDT_NONE) << "no record to fill";
  DateOf(picker, GDT_VALID);
}

// With every part asked for (the frame, the inside, the background, children and owned
// windows), WM_PRINT draws the picker, its date and nothing beyond its size.
TEST_F(DatePicker, WmPrintWithChildrenAndOwnedWindows) {
  HWND picker = makePicker(DTS_SHOWNONE);
  ASSERT_NE(picker, nullptr);
  const SYSTEMTIME date = Date(2004, 2, 29);
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
  DrawingSurface surface(140, 40);
  ASSERT_TRUE(surface.ready());
  SendMessageA(picker, WM_PRINT, reinterpret_cast<WPARAM>(surface.dc()),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED);
  EXPECT_GT(surface.darkPixels({2, 2, 80, 23}), 20) << "the date's text";
  EXPECT_LT(surface.darkPixels({2, 2, 80, 23}), 78 * 21 / 2) << "on a light background";
  EXPECT_EQ(surface.darkPixels({102, 0, 140, 40}), 0) << "right of the picker";
  EXPECT_EQ(surface.darkPixels({0, 25, 102, 40}), 0) << "below it";
}

}  // namespace
