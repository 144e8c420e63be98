// DateControl through the host by its declared names: its date, ValueChanged, Checked and
// empty dates, formats, fonts, keys and clicks.
#include <cstdlib>

#include "date_control_fixture.h"

namespace {

// A control with no date has zeros in its fields. CreatePicker sees them and, rather than setting
// the picker, reads the picker's own date back into the control.
TEST_F(DateControlTest, ANewControlShowsTodayOnceItsPickerExists) {
  ObjectRef control = NewControl();
  EXPECT_EQ(Integer(control, "Year"), 0);
  EXPECT_EQ(Integer(control, "Day"), 0);
  // The day is read on both sides of Place, so a midnight passing in between does not fail the
  // test.
  const SYSTEMTIME before = Today();
  Place(control);
  const SYSTEMTIME after = Today();
  EXPECT_TRUE(Integer(control, "Day") == before.wDay || Integer(control, "Day") == after.wDay);
  // If the month turned between the two readings, the value is compared with itself and the check
  // passes.
  EXPECT_EQ(Integer(control, "Month"), after.wMonth == before.wMonth ? after.wMonth : Integer(control, "Month"));
  EXPECT_GE(Integer(control, "Year"), before.wYear);
  EXPECT_EQ(DateOf(Picker()).wDay, Integer(control, "Day"));
}

TEST_F(DateControlTest, YearRaisesValueChangedOnlyForANewValueWithAPicker) {
  ObjectRef control = NewControl();
  int& changes = CountValueChanged(control);
  // With no picker, SetDate only stores the date and returns, so none of these three assignments
  // can raise an event.
  host().set(control, "Year", 2003);
  EXPECT_EQ(Integer(control, "Year"), 2003) << "stored without a picker";
  host().set(control, "Month", 4);
  host().set(control, "Day", 5);
  Place(control);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(DateOf(Picker()).wYear, 2003) << "the stored date went to the picker";
  // The setter returns at its comparison with the stored year, before the picker is sent anything.
  host().set(control, "Year", 2003);
  EXPECT_EQ(changes, 0) << "the value it has";
  host().set(control, "Year", 2004);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(DateOf(Picker()).wYear, 2004);
  host().set(control, "Day", 6);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Integer(control, "Day"), 6);
}

TEST_F(DateControlTest, DateValueAndCheckedWithEmptyDates) {
  ObjectRef control = NewControl();
  int& changes = CountValueChanged(control);
  host().set(control, "EmptyDates", true);
  Place(control);
  LRESULT answer = 0;
  DateOf(Picker(), &answer);
  // EmptyDates is on and the flag is still clear, so CreatePicker ends by sending GDT_NONE.
  EXPECT_EQ(answer, GDT_NONE) << "an empty date while Checked is false";
  EXPECT_FALSE(Boolean(control, "Checked"));

  // A date ticks the box (one event) and, differing from the stored one, is a change (two).
  host().set(control, "DateValue", Value(NewDate(2001, 9, 11)));
  // SetChecked raises the first event while the old date is still stored; NoteDateChange then
  // finds another day and raises the second.
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(Boolean(control, "Checked"));
  EXPECT_EQ(DateOf(Picker(), &answer).wYear, 2001);
  EXPECT_EQ(answer, GDT_VALID);
  host().set(control, "DateValue", Value(NewDate(2001, 9, 11)));
  EXPECT_EQ(changes, 2) << "the same date again";

  host().set(control, "DateValue", Value());
  EXPECT_EQ(changes, 3) << "nil clears the box";
  EXPECT_FALSE(Boolean(control, "Checked"));
  DateOf(Picker(), &answer);
  EXPECT_EQ(answer, GDT_NONE);
  {
    // Unticking sent GDT_NONE to the picker but left the stored date, which is what the getter
    // copies.
    ObjectRef date = host().get(control, "DateValue").object();
    EXPECT_EQ(host().dateField(date, 0), 2001) << "the last stored date, box unticked";
    EXPECT_EQ(host().dateField(date, 1), 9);
    EXPECT_EQ(host().dateField(date, 2), 11);
  }
  // SetChecked sends the stored date along with GDT_VALID, so 11 September comes back without
  // being given again.
  host().set(control, "Checked", true);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(DateOf(Picker(), &answer).wDay, 11);
  EXPECT_EQ(answer, GDT_VALID);
}

// The Date that DateValue fills starts on today, and a Date carries a day its month lacks
// into the next month: whatever today is, the stored date comes back whole.
TEST_F(DateControlTest, DateValueAnswersTheStoredDateWhateverTodayIs) {
  struct Case {
    int32_t todayYear, todayMonth, todayDay;
  };
  const Case todays[] = {{2026, 12, 31}, {2026, 3, 31}, {2025, 1, 30}, {2024, 2, 29}, {2026, 6, 15}};
  ObjectRef control = NewControl();
  Place(control);
  host().set(control, "DateValue", Value(NewDate(2001, 2, 28)));
  for (const Case& today : todays) {
    host().setToday(today.todayYear, today.todayMonth, today.todayDay);
    ObjectRef date = host().get(control, "DateValue").object();
    EXPECT_EQ(host().dateField(date, 0), 2001) << today.todayMonth << "/" << today.todayDay;
    EXPECT_EQ(host().dateField(date, 1), 2) << today.todayMonth << "/" << today.todayDay;
    EXPECT_EQ(host().dateField(date, 2), 28) << today.todayMonth << "/" << today.todayDay;
  }
  host().setToday(0, 0, 0);
}

TEST_F(DateControlTest, NilDoesNothingWithoutEmptyDates) {
  ObjectRef control = NewControl();
  int& changes = CountValueChanged(control);
  Place(control);
  host().set(control, "DateValue", Value(NewDate(1999, 12, 31)));
  // One event, not two: without EmptyDates the box step is skipped and only the date change is
  // raised.
  EXPECT_EQ(changes, 1);
  host().set(control, "DateValue", Value());
  EXPECT_EQ(changes, 1);
  // The getter asks the picker, and one without a check box always holds a valid date.
  EXPECT_TRUE(Boolean(control, "Checked"));
  EXPECT_EQ(Integer(control, "Year"), 1999);
}

// Without EmptyDates the picker has no box to untick: Checked stays true, the picker keeps
// its date, and nothing changed, so no ValueChanged.
TEST_F(DateControlTest, CheckedCannotBeClearedWithoutEmptyDates) {
  ObjectRef control = NewControl();
  int& changes = CountValueChanged(control);
  Place(control);
  host().set(control, "DateValue", Value(NewDate(2003, 6, 7)));
  ASSERT_EQ(changes, 1);
  ASSERT_TRUE(Boolean(control, "Checked"));
  host().set(control, "Checked", false);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(Boolean(control, "Checked"));
  LRESULT answer = GDT_ERROR;
  EXPECT_EQ(DateOf(Picker(), &answer).wYear, 2003);
  EXPECT_EQ(answer, GDT_VALID);
}

TEST_F(DateControlTest, TheUsersChangesRaiseValueChanged) {
  ObjectRef control = NewControl();
  int& changes = CountValueChanged(control);
  host().set(control, "EmptyDates", true);
  // SetChecked does call Raise here, but with no event function taken yet Raise does nothing.
  host().set(control, "Checked", true);
  EXPECT_EQ(changes, 0) << "no event functions before the control opens";
  Place(control);
  // The third number is the day of the week, so this is 4 July 2010. The change reaches the
  // control as a notification to the parent window, which ParentProc passes to NoteDateChange.
  ASSERT_TRUE(win32test::pickDate(Picker(), {2010, 7, 0, 4, 0, 0, 0, 0}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Integer(control, "Month"), 7);
  // The picker now answers GDT_NONE, so NoteDateChange takes its other branch: it clears the flag
  // and raises one event, leaving the date alone.
  ASSERT_TRUE(win32test::tickPickerBox(Picker(), false));
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(Boolean(control, "Checked"));
}

TEST_F(DateControlTest, DateFormatsWithTheUsersSeparator) {
  win32test::setDateSeparator(".");
  ObjectRef control = NewControl();
  Place(control);
  struct Case {
    int32_t format;
    const char* pickerFormat;
  };
  // Format 3 keeps its hyphens whatever the separator is. 7 has no name in the list; it is stored
  // as given and shown day first, like 2.
  const Case cases[] = {
      {3, "yyyy-MM-dd"}, {1, "MM.dd.yyyy"}, {2, "dd.MM.yyyy"}, {7, "dd.MM.yyyy"}, {0, "M.d.yyyy"},
  };
  for (const Case& c : cases) {
    host().set(control, "DateFormat", c.format);
    EXPECT_EQ(Integer(control, "DateFormat"), c.format);
    EXPECT_EQ(win32test::pickerFormat(Picker()), c.pickerFormat) << "format " << c.format;
  }
}

TEST_F(DateControlTest, TheFormatTakesEffectWhenThePickerIsMade) {
  ObjectRef control = NewControl();
  host().set(control, "DateFormat", 3);
  Place(control);
  EXPECT_EQ(win32test::pickerFormat(Picker()), "yyyy-MM-dd");
}

TEST_F(DateControlTest, TheThreeFontCases) {
  win32test::setScreenDotsPerInch(120);
  ObjectRef control = NewControl();
  Place(control);
  struct Case {
    int32_t size;
    bool bold;
    const char* face;  // null: the picker keeps its own font
    LONG height;
  };
  // The rows run in order on one control, so each also tests the step from the one before. At 120
  // dots per inch, 8 points give a height of -13 and 10 points give -17. The last row goes back to
  // the picker's own font, and the font made for the row before must be gone.
  const Case cases[] = {
      {12, false, nullptr, 0},
      {12, true, "MS Sans Serif", -MulDiv(8, 120, 72)},
      {10, false, "MS Sans Serif", -MulDiv(10, 120, 72)},
      {13, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    host().set(control, "WinTextSize", c.size);
    host().set(control, "WinFontBold", c.bold);
    SCOPED_TRACE(std::to_string(c.size) + (c.bold ? " bold" : ""));
    auto font = reinterpret_cast<HFONT>(SendMessageA(Picker(), WM_GETFONT, 0, 0));
    if (c.face == nullptr) {
      EXPECT_EQ(font, nullptr);
      EXPECT_EQ(win32test::liveFonts(), 0u) << "no font made";
      continue;
    }
    LOGFONTA description{};
    ASSERT_EQ(GetObjectA(font, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_STREQ(description.lfFaceName, c.face);
    EXPECT_EQ(description.lfHeight, c.height);
    EXPECT_EQ(description.lfWeight, c.bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET) << "the host's character set";
    EXPECT_EQ(description.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(win32test::liveFonts(), 1u) << "the font before was deleted";
  }
  host().set(control, "WinTextFont", host().string("A face name much longer than thirty-one characters"));
  EXPECT_EQ(host().get(control, "WinTextFont").text(), "A face name much longer than thirty-one characters");
  LOGFONTA named{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Picker(), WM_GETFONT, 0, 0)), sizeof named, &named);
  // lfFaceName holds 32 characters with its closing null, so 31 of the name remain, while the
  // property above still answers the whole name.
  EXPECT_STREQ(named.lfFaceName, "A face name much longer than th") << "cut to fit its field";
}

TEST_F(DateControlTest, KeysAndClicks) {
  int macMouseDowns = 0;
  ObjectRef control = PlacedOnTheNinthOfFebruary([&](const ObjectRef& c) {
    host().setEventHandler(c, "MacMouseDown", [&](std::vector<Value>&) {
      ++macMouseDowns;
      return Value(true);
    });
  });
  EXPECT_FALSE(host().controlKeyDown(control, 28)) << "an older host's 28 is no arrow";
  EXPECT_FALSE(host().controlKeyDown(control, 65));
  EXPECT_TRUE(host().controlKeyDown(control, VK_RIGHT));
  EXPECT_TRUE(host().controlKeyDown(control, VK_UP));
  EXPECT_EQ(DateOf(Picker()).wMonth, 3) << "right to the month, up a month";
  EXPECT_EQ(Integer(control, "Month"), 3) << "the picker's change reached the control";
  EXPECT_FALSE(host().controlClick(control, 5, 5)) << "a click is never taken";
  EXPECT_EQ(macMouseDowns, 0) << "MacMouseDown is never raised";
}

// The eight entries bound at start are asked for once, while the plug-in loads; what
// the control does later goes through the addresses it has.
TEST_F(DateControlTest, TheEntriesBoundAtStartAreAskedForOnceDuringLoad) {
  const char* const kBoundAtStart[] = {
      "REALBuildString",      "REALLockString",  "REALUnlockString",         "RuntimeStringCompare",
      "dateFieldGetter",      "dateFieldSetter", "PluginDefaultControlFont", "PluginDefaultControlFontSize",
  };
  for (const char* name : kBoundAtStart) EXPECT_EQ(host().resolutions(name), 1) << name << " at load";
  {
    ObjectRef control = NewControl();
    CountValueChanged(control);
    host().set(control, "EmptyDates", true);
    Place(control);
    host().set(control, "WinTextFont", host().string("DejaVu Sans"));
    host().get(control, "WinTextFont");
    host().set(control, "WinTextSize", 10);
    host().set(control, "DateValue", Value(NewDate(2001, 2, 3)));
    host().get(control, "DateValue");
    host().set(control, "EmptyDates", false);
    host().closeControl(control);
  }
  for (const char* name : kBoundAtStart) EXPECT_EQ(host().resolutions(name), 1) << name << " after use";
}

// The same fixture on a host of version 2001.0, where the codes 28 to 31 count as arrows; on the
// default 5.9 host 28 is refused.
class NewerHostTest : public DateControlTest {
 protected:
  NewerHostTest() : DateControlTest(2001.0) {}
};

// The selection wraps at both ends of dd/mm/yyyy: left from the day reaches the year, and right
// from the year returns to the day. Up and down take 2004 to 2005 and back, and the last up takes
// the day from 9 to 10.
TEST_F(NewerHostTest, AsciiArrowsAreArrowKeys) {
  ObjectRef control = PlacedOnTheNinthOfFebruary();
  EXPECT_TRUE(host().controlKeyDown(control, 28)) << "left, from the day to the year";
  EXPECT_TRUE(host().controlKeyDown(control, 30)) << "up";
  EXPECT_EQ(DateOf(Picker()).wYear, 2005);
  EXPECT_TRUE(host().controlKeyDown(control, 31)) << "down";
  EXPECT_TRUE(host().controlKeyDown(control, 29)) << "right, back to the day";
  EXPECT_TRUE(host().controlKeyDown(control, 30));
  EXPECT_EQ(DateOf(Picker()).wDay, 10);
  EXPECT_FALSE(host().controlKeyDown(control, 65));
}

}  // namespace

namespace {

// What DrawInto draws: the picker (the control's size and a pixel to spare on each side)
// from the control's top left in the picture, framed, with dark text inside; nothing
// outside.
TEST_F(DateControlTest, DrawIntoDrawsThePickerAtTheControlsPlace) {
  ObjectRef control = NewControl();
  host().set(control, "EmptyDates", true);
  host().set(control, "Checked", true);
  Place(control, 20, 30, 120, 23);
  host().set(control, "DateValue", Value(NewDate(2004, 2, 29)));
  ObjectRef picture = host().newPicture(180, 80, 32);
  {
    // The block lets go of the graphics before the picture's pixels are read.
    ObjectRef graphics = host().pictureGraphics(picture);
    host().drawControlInto(control, graphics);
  }
  // Setting the variable keeps the drawing as a bitmap to look at; the checks are the same either
  // way.
  if (const char* keep = std::getenv("KZV_KEEP_DRAWING")) host().savePictureAsBmp(picture, keep);
  EXPECT_EQ(host().picturePixel(picture, 20, 30), 0x000000u) << "the frame's corner";
  // The picker is 120 + 2 by 23 + 2 pixels. From (20, 30) its last column is 20 + 122 - 1 = 141
  // and its last row 30 + 25 - 1 = 54, so (142, 55) is the first point past the corner.
  EXPECT_EQ(host().picturePixel(picture, 141, 54), 0x000000u) << "the frame's far corner";
  EXPECT_EQ(host().picturePixel(picture, 142, 55), 0xFFFFFFu) << "outside the control";
  EXPECT_EQ(host().picturePixel(picture, 10, 10), 0xFFFFFFu);
  int dark = 0;
  // The area counted lies inside the frame, so the frame's own black pixels cannot pass for text.
  for (int y = 31; y < 53; ++y) {
    for (int x = 40; x < 120; ++x) dark += (host().picturePixel(picture, x, y) & 0xFF) < 0x60;
  }
  EXPECT_GT(dark, 40) << "the date's glyphs";
}

}  // namespace
