// DateControl's picker among the windows: two controls on one window, the window-long
// functions chosen at start, state changes, focus, and the IDE's hidden picker.
#include "date_control_fixture.h"

namespace {

// The window's procedure and user data are read before any control exists and must be back at
// those values once both controls have closed. Both close orders are run, because the control that
// closes first must leave the window's messages reaching the one that stays.
TEST_F(DateControlTest, TwoControlsOnOneWindowKeepTheParentsProcedure) {
  const LONG original = GetWindowLongA(WindowHandle(), GWL_WNDPROC);
  const LONG userData = GetWindowLongA(WindowHandle(), GWL_USERDATA);
  for (bool firstClosesFirst : {true, false}) {
    SCOPED_TRACE(firstClosesFirst ? "first closes first" : "second closes first");
    ObjectRef first = NewControl();
    ObjectRef second = NewControl();
    int& firstChanges = CountValueChanged(first);
    int& secondChanges = CountValueChanged(second);
    Place(first, 10, 10);
    Place(second, 10, 50);
    // Index 0 goes with the control placed first and index 1 with the second, so these handles
    // depend on the order of the two Place calls above.
    HWND firstPicker = Picker(0), secondPicker = Picker(1);
    // The initializer follows the order of SYSTEMTIME: year, month, day of week, day, then the
    // time. This is 1 January 2001, with the weekday left at 0.
    ASSERT_TRUE(win32test::pickDate(firstPicker, {2001, 1, 0, 1, 0, 0, 0, 0}));
    ASSERT_TRUE(win32test::pickDate(secondPicker, {2002, 2, 0, 2, 0, 0, 0, 0}));
    // One change per control after two picks shows that neither control also reacts to the other's
    // picker.
    EXPECT_EQ(firstChanges, 1);
    EXPECT_EQ(secondChanges, 1);
    EXPECT_EQ(Integer(first, "Year"), 2001);
    EXPECT_EQ(Integer(second, "Year"), 2002);

    host().closeControl(firstClosesFirst ? first : second);
    HWND left = firstClosesFirst ? secondPicker : firstPicker;
    ASSERT_TRUE(win32test::pickDate(left, {2003, 3, 0, 3, 0, 0, 0, 0}));
    EXPECT_EQ(Integer(firstClosesFirst ? second : first, "Year"), 2003) << "the other still hears its picker";
    host().closeControl(firstClosesFirst ? second : first);
    // These checks sit inside the loop, so a picker, a font or a window value left behind shows up
    // in the round that caused it, before the other close order starts.
    EXPECT_EQ(GetWindowLongA(WindowHandle(), GWL_WNDPROC), original);
    EXPECT_EQ(GetWindowLongA(WindowHandle(), GWL_USERDATA), userData);
    EXPECT_TRUE(win32test::livePickers().empty());
    EXPECT_EQ(win32test::liveFonts(), 0u);
  }
}

TEST_F(DateControlTest, ControlsCloseWithTheirWindow) {
  ObjectRef control = NewControl();
  host().set(control, "WinTextSize", 10);
  Place(control);
  EXPECT_EQ(win32test::liveFonts(), 1u);
  // The window is closed without closing the control first. The picker and its font must go with
  // it, while the reference held here keeps the object readable afterwards.
  host().closeWindow(Window());
  EXPECT_TRUE(win32test::livePickers().empty());
  EXPECT_EQ(win32test::liveFonts(), 0u);
  EXPECT_EQ(Integer(control, "WinTextSize"), 10) << "the control keeps its properties";
}

// Which window-long functions the control subclasses with: without them, no change of its
// picker reaches it.
TEST_F(DateControlTest, WideWindowLongsOnANewHostOfTheNtFamily) {
  struct Case {
    double version;
    bool ntFamily;
    const char* used;
    const char* other;
  };
  const Case cases[] = {
      {5.9, true, "SetWindowLongW", "SetWindowLongA"},
      {4.9, true, "SetWindowLongA", "SetWindowLongW"},
      {5.9, false, "SetWindowLongA", "SetWindowLongW"},
  };
  for (const Case& c : cases) {
    // The function in use is identified by taking it away. Removing the used one must silence the
    // control, and removing the other must change nothing.
    for (const char* removed : {c.used, c.other}) {
      SCOPED_TRACE(std::to_string(c.version) + (c.ntFamily ? " NT " : " 9x ") + "without " + removed);
      // The version and the missing export are set in the callback given to Restart, because the
      // functions are chosen at start.
      Restart(c.version, [&](rbhost::Host&) {
        win32test::setWindowsVersion(c.ntFamily ? 5 : 4, c.ntFamily ? 1 : 10, 2222, c.ntFamily);
        win32test::removeExport("User32.dll", removed);
      });
      // A host below 5.5 registers nothing: the control is reached through a 5.5 record here.
      if (c.version < 5.5) {
        EXPECT_EQ(host().registry().findClass("DateControl"), nullptr);
        continue;
      }
      ObjectRef control = NewControl();
      int& changes = CountValueChanged(control);
      Place(control);
      win32test::pickDate(Picker(), {2001, 1, 0, 1, 0, 0, 0, 0});
      // Both sides are pointers, not text. The comparison works because the loop took removed from
      // this same Case. For 5.9 on NT, removing SetWindowLongW gives 0 changes and removing
      // SetWindowLongA gives 1.
      EXPECT_EQ(changes, removed == c.used ? 0 : 1);
      host().closeControl(control);
    }
  }
}

// Any one window-long call of the control's placing failing, the picker keeps a procedure
// that answers it: it holds the control's date and takes the program's changes.
TEST_F(DateControlTest, APickerWhoseWindowLongsFailGoesOnWorking) {
  for (bool ntFamily : {true, false}) {
    for (const char* kind : {"SetWindowLong", "GetWindowLong"}) {
      const std::string function = std::string(kind) + (ntFamily ? "W" : "A");
      for (unsigned n = 1; n <= 4; ++n) {
        SCOPED_TRACE(function + " call " + std::to_string(n));
        Restart(5.9, [&](rbhost::Host&) { win32test::setWindowsVersion(ntFamily ? 5 : 4, 1, 2222, ntFamily); });
        {
          ObjectRef window = host().newObject("Window");
          ObjectRef control = NewControl();
          win32test::failCall(function, n);
          host().placeControl(control, window, 20, 30, 100, 23);
          win32test::failCall(function, 0);
          LRESULT answer = GDT_ERROR;
          const SYSTEMTIME shown = DateOf(Picker(), &answer);
          EXPECT_EQ(answer, GDT_VALID);
          EXPECT_NE(Integer(control, "Year"), 0);
          EXPECT_EQ(shown.wYear, Integer(control, "Year"));
          EXPECT_EQ(shown.wMonth, Integer(control, "Month"));
          EXPECT_EQ(shown.wDay, Integer(control, "Day"));
          // A leap year, which has today's day and month whatever they are.
          host().set(control, "Year", 2000);
          EXPECT_EQ(DateOf(Picker()).wYear, 2000);
          host().closeWindow(window);
        }
        ExpectNothingLeaked();
      }
    }
  }
}

TEST_F(DateControlTest, RegisteredOnAHostOf55OrLater) {
  for (double version : {5.4, 5.5}) {
    Restart(version);
    // 5.5 has an exact binary form, so the comparison holds at the boundary itself: 5.4 expects no
    // class and 5.5 expects one.
    EXPECT_EQ(host().registry().findClass("DateControl") != nullptr, version >= 5.5) << version;
  }
}

TEST_F(DateControlTest, StateChangesReachThePicker) {
  ObjectRef control = NewControl();
  Place(control, 20, 30, 100, 23);
  HWND picker = Picker();
  RECT window{}, placed{};
  GetWindowRect(WindowHandle(), &window);
  GetWindowRect(picker, &placed);
  // The picker is larger than the bounds given to Place: 100 + 2 = 102 wide here, and 23 + 2 = 25
  // high below.
  EXPECT_EQ(placed.right - placed.left, 102) << "one pixel to spare on each side";
  EXPECT_EQ(placed.bottom - placed.top, 25);

  host().setControlEnabled(control, false);
  EXPECT_FALSE(IsWindowEnabled(picker));
  host().setControlEnabled(control, true);
  EXPECT_TRUE(IsWindowEnabled(picker));
  host().setControlVisible(control, false);
  EXPECT_FALSE(IsWindowVisible(picker));
  host().setControlVisible(control, true);
  EXPECT_TRUE(IsWindowVisible(picker));
  // Hiding the tab panel must hide the picker even though the control itself is still set visible.
  host().setTabPanelVisible(control, false);
  EXPECT_FALSE(IsWindowVisible(picker));
  host().setTabPanelVisible(control, true);
  host().setControlBounds(control, {40, 50, 120, 30});
  RECT moved{};
  GetWindowRect(picker, &moved);
  // Comparing two screen rectangles cancels out the window's own position and the spare pixel,
  // leaving the change in bounds: 40 - 20 = 20 across and 50 - 30 = 20 down. The width is 120 + 2
  // = 122.
  EXPECT_EQ(moved.left - placed.left, 20);
  EXPECT_EQ(moved.top - placed.top, 20);
  EXPECT_EQ(moved.right - moved.left, 122);
}

TEST_F(DateControlTest, FocusGoesToThePickerAndBack) {
  ObjectRef control = NewControl();
  int gained = 0, lost = 0;
  host().setEventHandler(control, "GotFocus", [&](std::vector<Value>&) { ++gained; return Value(); });
  host().setEventHandler(control, "LostFocus", [&](std::vector<Value>&) { ++lost; return Value(); });
  Place(control);
  host().call(control, "SetFocus");
  EXPECT_TRUE(host().controlFocused(control));
  // The host counts the control as focused while Windows gives the keyboard focus to the picker,
  // so both sides are checked.
  EXPECT_EQ(GetFocus(), Picker());
  EXPECT_EQ(gained, 1);
  host().focusControl(control, false);
  EXPECT_EQ(lost, 1);
  // The user clicking into the picker gives the control the focus through the host.
  SetFocus(nullptr);
  // The focus was dropped just before, so this is a real change of focus. Windows sends no focus
  // message to a window that already has it, and the second GotFocus would then not come.
  SetFocus(Picker());
  EXPECT_TRUE(host().controlFocused(control));
  EXPECT_EQ(gained, 2);
}

class InTheIde : public DateControlTest {
 protected:
  // This sets the host version alone. A test that needs the IDE's behaviour must also clear the
  // runtime flag, as the one below does before it creates its control.
  InTheIde() : DateControlTest(2001.0) {}

  // What the IDE does to show a control it has not placed: a font size of its own, then
  // DrawInto a picture.
  void DrawIntoAPicture(const ObjectRef& control) {
    host().set(control, "WinTextSize", 10);
    ObjectRef picture = host().newPicture(120, 30, 32);
    ObjectRef graphics = host().pictureGraphics(picture);
    host().drawControlInto(control, graphics);
  }
};

TEST_F(InTheIde, ThePickerIsAHiddenChildOfTheDesktop) {
  host().setInRuntime(false);
  ObjectRef control = NewControl();
  Place(control);
  HWND picker = Picker();
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(IsWindowVisible(picker));
  // Comparing with the full mask demands both styles; a plain non-zero test would pass with just
  // one of them.
  EXPECT_EQ(GetWindowLongA(picker, GWL_STYLE) & (WS_CHILD | WS_BORDER), WS_CHILD | WS_BORDER);
  host().closeControl(control);
}

// The IDE draws a control it never places: the hidden picker DrawInto made goes, with its
// font, when the control is freed, and no window is left calling into freed data.
TEST_F(InTheIde, AControlNeverPlacedTakesItsPickerAlongWhenFreed) {
  host().setInRuntime(false);
  {
    ObjectRef control = NewControl();
    DrawIntoAPicture(control);
    ASSERT_EQ(win32test::livePickers().size(), 1u) << "DrawInto made the hidden picker";
    EXPECT_EQ(win32test::liveFonts(), 1u);
  }
  EXPECT_TRUE(win32test::livePickers().empty());
  EXPECT_EQ(win32test::liveFonts(), 0u);
}

// Drawn before it is placed, the control opens with the picker of that drawing, which gives
// way to the one its window's first redraw makes.
TEST_F(InTheIde, AControlDrawnBeforeItIsPlacedKeepsOnePicker) {
  host().setInRuntime(false);
  ObjectRef control = NewControl();
  DrawIntoAPicture(control);
  Place(control);
  EXPECT_EQ(win32test::livePickers().size(), 1u);
  EXPECT_EQ(win32test::liveFonts(), 1u);
  host().closeControl(control);
  EXPECT_TRUE(win32test::livePickers().empty());
  EXPECT_EQ(win32test::liveFonts(), 0u);
}

}  // namespace
