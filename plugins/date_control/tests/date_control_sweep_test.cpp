// DateControl's main operations with each failure point failed in turn: host entries and
// host allocations through the sweep harness, and the n-th failable user32 call. At every
// point the control's date is one it was given or the picker's, and nothing is left: no
// object, string, window, picker or font.
#include <win32_test_windows.h>

#include "date_control_fixture.h"

namespace {

using rbhost::Host;

struct Seen {
  int32_t year = 0;        // the control's
  int32_t pickerYear = 0;  // its picker's, 0 when it has none
};

// The operations, on a control placed on a new window.
Seen Act(Host& host) {
  ObjectRef window = host.newObject("Window");
  ObjectRef control = host.newObject("DateControl");
  if (!control || !window) return {};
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
  Seen seen{host.get(control, "Year").integer(), 0};
  const std::vector<HWND> pickers = win32test::livePickers();
  SYSTEMTIME shown{};
  if (!pickers.empty() &&
      SendMessageA(pickers[0], DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) == GDT_VALID) {
    seen.pickerYear = shown.wYear;
  }
  host.closeWindow(window);
  return seen;
}

// The year given, or the picker's own when a message to it was lost and its user's
// change was then taken.
void ExpectSound(const Seen& seen) {
  EXPECT_TRUE(seen.year == 0 || seen.year == 2005 || seen.year == seen.pickerYear)
      << seen.year << ", picker " << seen.pickerYear;
  EXPECT_TRUE(win32test::livePickers().empty());
  EXPECT_EQ(win32test::liveFonts(), 0u);
}

TEST_F(DateControlTest, SweepOverHostEntriesAndAllocations) {
  Sweep("date control", [](Host& host, const rbhost::testing::SweepPoint&) { ExpectSound(Act(host)); });
}

TEST_F(DateControlTest, SweepOverUser32Calls) {
  for (unsigned n = 1;; ++n) {
    ASSERT_LT(n, 500u) << "the sweep does not end";
    win32test::failAnyCall(n);
    const Seen seen = Act(host());
    const bool reached = win32test::callFailed();
    win32test::failAnyCall(0);
    SCOPED_TRACE("user32 failure point " + std::to_string(n));
    ExpectSound(seen);
    ExpectNothingLeaked();
    if (!reached || HasFailure()) break;
  }
}

}  // namespace

namespace {

// Without the record of its parent's subclass, the picker works but its changes do not
// reach the control; nothing is left when it closes.
TEST_F(DateControlTest, AParentThatCannotBeSubclassedLeavesThePickerAlone) {
  const LONG original = GetWindowLongA(WindowHandle(), GWL_WNDPROC);
  ObjectRef control = NewControl();
  int& changes = CountValueChanged(control);
  win32test::failGlobalAllocCall(1);
  Place(control);
  EXPECT_FALSE(win32test::globalAllocFailurePending()) << "the subclass's record was asked for";
  EXPECT_EQ(GetWindowLongA(WindowHandle(), GWL_WNDPROC), original);
  ASSERT_TRUE(win32test::pickDate(Picker(), {2001, 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(changes, 0);
  host().set(control, "Year", 2002);
  EXPECT_EQ(changes, 1) << "the program's changes still raise ValueChanged";
  host().closeControl(control);
  EXPECT_TRUE(win32test::livePickers().empty());
}

}  // namespace
