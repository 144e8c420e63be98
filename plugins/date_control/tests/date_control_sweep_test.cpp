// DateControl's main operations with each failure point failed in turn, every kind the
// sweep harness has: host entries, host allocations, GlobalAlloc, failable Win32 calls.
// Until the point is met the control ends with the full result; once it is met, the
// control still holds the date it was given, its picker (if it made one) agrees with it,
// and nothing is left: no object, string, window, picker or font.
#include <win32_test_windows.h>

#include "date_control_fixture.h"

namespace {

using rbhost::Host;
using rbhost::testing::SweepPoint;

struct Seen {
  bool made = false;        // the window and the control were made
  bool hit = false;         // the failure point was met before they were read back
  int32_t year = 0;         // the control's
  LRESULT pickerAnswer = GDT_ERROR;  // its picker's, GDT_ERROR when it has none
  int32_t pickerYear = 0;
  std::string pickerFormat;
  std::string pickerFace;  // the face of the picker's font, empty when it keeps its own
};

std::string FaceOf(HWND picker) {
  LOGFONTA font{};
  const auto handle = reinterpret_cast<HFONT>(SendMessageA(picker, WM_GETFONT, 0, 0));
  if (handle == nullptr || GetObjectA(handle, sizeof font, &font) != static_cast<int>(sizeof font)) return {};
  return font.lfFaceName;
}

// The operations, on a control placed on a new window, read back before the window closes.
Seen Act(Host& host, const SweepPoint& point) {
  Seen seen;
  ObjectRef window = host.newObject("Window");
  ObjectRef control = host.newObject("DateControl");
  seen.made = control && window;
  if (!seen.made) {
    seen.hit = point.hit();
    return seen;
  }
  host.setEventHandler(control, "ValueChanged", [](std::vector<Value>&) { return Value(); });
  host.set(control, "EmptyDates", true);
  host.placeControl(control, window, 10, 10, 100, 23);
  host.set(control, "DateFormat", 2);
  host.set(control, "WinTextSize", 10);
  host.set(control, "WinTextFont", host.string("DejaVu Sans"));
  host.set(control, "DateValue", Value(host.newDate(2004, 3, 1)));
  host.set(control, "Year", 2005);
  host.set(control, "EmptyDates", false);
  host.get(control, "DateValue");
  host.controlKeyDown(control, VK_UP);
  seen.year = host.get(control, "Year").integer();
  const std::vector<HWND> pickers = win32test::livePickers();
  if (!pickers.empty()) {
    SYSTEMTIME shown{};
    seen.pickerAnswer = SendMessageA(pickers[0], DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    seen.pickerYear = shown.wYear;
    seen.pickerFormat = win32test::pickerFormat(pickers[0]);
    seen.pickerFace = FaceOf(pickers[0]);
  }
  seen.hit = point.hit();
  host.closeWindow(window);
  return seen;
}

// What was seen, checked against the point and noted against the full result.
rbhost::testing::SweepAnswer ExpectSound(const Seen& seen) {
  rbhost::testing::SweepAnswer answer;
  EXPECT_TRUE(win32test::livePickers().empty());
  EXPECT_EQ(win32test::liveFonts(), 0u);
  if (!answer.part("the window and the control", seen.made)) {
    EXPECT_TRUE(seen.hit) << "no window or control, and nothing failed";
    return answer;
  }
  answer.part("Year", seen.year, 2005);
  answer.part("the picker's date", seen.pickerAnswer, static_cast<LRESULT>(GDT_VALID));
  answer.part("the picker's year", seen.pickerYear, 2005);
  answer.part("the picker's format", seen.pickerFormat, "dd/MM/yyyy");
  answer.part("the picker's font", seen.pickerFace, "DejaVu Sans");
  EXPECT_EQ(seen.year, 2005) << "the date the program gave, whatever failed";
  if (!seen.hit) {
    EXPECT_EQ(seen.pickerAnswer, GDT_VALID) << "the picker, with a date";
    EXPECT_EQ(seen.pickerFace, "DejaVu Sans");
  }
  if (seen.pickerAnswer == GDT_ERROR) return answer;
  EXPECT_EQ(seen.pickerAnswer, GDT_VALID) << "no check box since EmptyDates went off";
  EXPECT_EQ(seen.pickerYear, seen.year) << "the picker agrees with its control";
  EXPECT_EQ(seen.pickerFormat, "dd/MM/yyyy");
  EXPECT_TRUE(seen.pickerFace.empty() || seen.pickerFace == "DejaVu Sans") << seen.pickerFace;
  return answer;
}

TEST_F(DateControlTest, SweepOverEveryKindOfFailurePoint) {
  Sweep("date control", [](Host& host, const SweepPoint& point) { return ExpectSound(Act(host, point)); });
}

}  // namespace

namespace {

// Without the record of its parent's subclass, the picker works but its changes do not
// reach the control; nothing is left when it closes.
TEST_F(DateControlTest, AParentThatCannotBeSubclassedLeavesThePickerAlone) {
  const LONG original = GetWindowLongA(WindowHandle(), GWL_WNDPROC);
  ObjectRef control = NewControl();
  int& changes = CountValueChanged(control);
  win32test::failCall("GlobalAlloc", 1);
  Place(control);
  EXPECT_FALSE(win32test::failurePending("GlobalAlloc")) << "the subclass's record was asked for";
  EXPECT_EQ(GetWindowLongA(WindowHandle(), GWL_WNDPROC), original);
  ASSERT_TRUE(win32test::pickDate(Picker(), {2001, 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(changes, 0);
  host().set(control, "Year", 2002);
  EXPECT_EQ(changes, 1) << "the program's changes still raise ValueChanged";
  host().closeControl(control);
  EXPECT_TRUE(win32test::livePickers().empty());
}

}  // namespace
