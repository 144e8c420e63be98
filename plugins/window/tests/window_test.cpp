// The window methods of KZVWindowPlugin, called by their declared names on host windows.
#include <vector>

#include "window_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

struct StyleBit {
  const char* property;
  LONG bit;
};
// The round trip starts by clearing the bit, so a row belongs here only if a new window is made
// with that bit set.
const StyleBit kStyleBits[] = {
    {"HasMaximizeBoxKZV", WS_MAXIMIZEBOX},
    {"HasMinimizeBoxKZV", WS_MINIMIZEBOX},
    {"HasBorderKZV", WS_BORDER},
};

// Whole styles are compared, not just the bit under test, so a setter that disturbs a neighbouring
// bit fails. Clearing WS_BORDER (0x00800000) in a caption's 0x00C00000, for instance, must leave
// 0x00400000.
TEST_F(WindowPluginTest, StyleBitsRoundTripLeavingTheOthers) {
  for (const StyleBit& c : kStyleBits) {
    ObjectRef window = NewWindow();
    const LONG made = StyleOf(window);
    ASSERT_NE(made & c.bit, 0) << c.property << ": a new window has caption, border and both boxes";
    EXPECT_TRUE(Get(window, c.property));

    Set(window, c.property, false);
    EXPECT_FALSE(Get(window, c.property)) << c.property;
    EXPECT_EQ(StyleOf(window), made & ~c.bit) << c.property;
    // Clearing a bit that is already clear must change nothing; a setter that toggled would bring
    // it back here.
    Set(window, c.property, false);
    EXPECT_EQ(StyleOf(window), made & ~c.bit) << c.property;
    Set(window, c.property, true);
    EXPECT_TRUE(Get(window, c.property)) << c.property;
    EXPECT_EQ(StyleOf(window), made) << c.property;
  }
}

// The steps share one window, and each starts from the state the previous one left, so their order
// is part of the expectations.
TEST_F(WindowPluginTest, StatesFollowShowWindow) {
  ObjectRef window = NewWindow();
  HWND handle = HandleOf(window);
  struct Step {
    const char* property;
    bool value;
    bool iconic, zoomed;
    const char* what;
  };
  // Assigning false sends SW_RESTORE whichever property is used, so IsIconicKZV false also takes a
  // maximized window back to normal. A window minimized while maximized is remembered as such: the
  // restore makes it zoomed again, and a second false is needed to reach normal.
  const Step steps[] = {
      {"IsZoomedKZV", true, false, true, "maximized"},
      {"IsIconicKZV", false, false, false, "restored from maximized by IsIconicKZV"},
      {"IsZoomedKZV", true, false, true, "maximized again"},
      {"IsZoomedKZV", false, false, false, "restored from maximized by IsZoomedKZV"},
      {"IsIconicKZV", true, true, false, "minimized"},
      {"IsIconicKZV", false, false, false, "restored from minimized"},
      {"IsZoomedKZV", true, false, true, "maximized"},
      {"IsIconicKZV", true, true, false, "minimized from maximized"},
      {"IsIconicKZV", false, false, true, "restored to maximized, as Windows restores it"},
      {"IsZoomedKZV", false, false, false, "restored"},
  };
  for (const Step& step : steps) {
    Set(window, step.property, step.value);
    EXPECT_EQ(Get(window, "IsIconicKZV"), step.iconic) << step.what;
    EXPECT_EQ(Get(window, "IsZoomedKZV"), step.zoomed) << step.what;
    EXPECT_EQ(IsIconic(handle) != 0, step.iconic) << step.what;
    EXPECT_EQ(IsZoomed(handle) != 0, step.zoomed) << step.what;
  }
}

TEST_F(WindowPluginTest, MenuHandleIsTheSystemWindowsMenu) {
  ObjectRef window = NewWindow();
  EXPECT_EQ(host().get(window, "WinMenuHandleKZV").integer(), 0);
  HMENU menu = CreateMenu();
  const auto menuValue = static_cast<int32_t>(reinterpret_cast<intptr_t>(menu));
  host().set(window, "WinMenuHandleKZV", menuValue);
  EXPECT_EQ(GetMenu(HandleOf(window)), menu);
  EXPECT_EQ(host().get(window, "WinMenuHandleKZV").integer(), menuValue);

  // What is not a menu is refused by the system: the menu stays.
  host().set(window, "WinMenuHandleKZV", int32_t{12345});
  EXPECT_EQ(host().get(window, "WinMenuHandleKZV").integer(), menuValue);

  // Zero takes the menu off the window without destroying it, so until it is assigned again the
  // menu belongs to the test.
  host().set(window, "WinMenuHandleKZV", int32_t{0});
  EXPECT_EQ(GetMenu(HandleOf(window)), nullptr);
  EXPECT_TRUE(IsMenu(menu));

  // A menu the window has goes with its system window.
  host().set(window, "WinMenuHandleKZV", menuValue);
  window.reset();
  EXPECT_FALSE(IsMenu(menu));
}

// These read false before and after true is assigned, even where the system window says otherwise:
// HasCloseBoxKZV is false on a window with WS_SYSMENU.
const char* const kFixedFalse[] = {
    "CollapsableKZV", "ModifiedKZV", "CollapsedKZV", "InWindowMenuKZV", "HasCloseBoxKZV",
    "HasHorizontalZoomButtonKZV", "HasVerticalZoomButtonKZV", "HasCollapseBoxKZV", "IsResizeableKZV",
    "HasNoShadowKZV", "HasToolbarButtonKZV", "HasSideTitlebarKZV", "CanLiveResizeKZV", "IgnoreClicksKZV",
    "HideOnSuspendKZV", "HideOnFullScreenKZV", "IsZoomedMacKZV",
};

TEST_F(WindowPluginTest, FixedAnswersWhateverIsAssigned) {
  ObjectRef window = NewWindow();
  const LONG style = StyleOf(window);
  ASSERT_NE(style & WS_THICKFRAME, 0) << "the window is sizable";
  ASSERT_NE(style & WS_SYSMENU, 0) << "the window has a close box";
  for (const char* name : kFixedFalse) {
    EXPECT_FALSE(Get(window, name)) << name;
    // The name is a char pointer, so it is made a string to compare text rather than addresses.
    // CollapsableKZV is left out because assigning to it throws, as checked after the loop.
    if (std::string(name) != "CollapsableKZV") Set(window, name, true);
    EXPECT_FALSE(Get(window, name)) << name << " after assigning true";
  }
  EXPECT_THROW(Set(window, "CollapsableKZV", true), rbhost::HostError) << "read-only";

  EXPECT_TRUE(host().get(window, "WindowProxyIconFileKZV").isNil());
  host().set(window, "WindowProxyIconFileKZV", Value(host().folderItem("/tmp")));
  EXPECT_TRUE(host().get(window, "WindowProxyIconFileKZV").isNil());
  host().call(window, "RemoveWindowProxyIconKZV");
  host().call(window, "SetWindowProxyIconKZV", {Value(host().string("TEXT")), Value(host().string("ttxt"))});
  host().call(window, "SetWindowProxyIconKZV", {Value(), Value()});
  host().call(window, "SmoothResizeKZV", {int32_t{640}, int32_t{480}});
  EXPECT_EQ(StyleOf(window), style);

  EXPECT_EQ(host().callGlobal("MenuBarHeightKZV").integer(), 0);
  EXPECT_FALSE(host().callGlobal("AreFloatingWindowsVisibleKZV").boolean());
  host().callGlobal("HideAllFloatingWindowsKZV");
  host().callGlobal("ShowAllFloatingWindowsKZV");
  host().callGlobal("CollapseAllWindowsKZV", {true});
  EXPECT_FALSE(host().callGlobal("AreFloatingWindowsVisibleKZV").boolean());
  // Minimizing would set WS_MINIMIZE in the style, so this comparison also shows that
  // CollapseAllWindowsKZV did not minimize the window.
  EXPECT_EQ(StyleOf(window), style);
}

// Windows the host has no system window for: one that could not be made, one closed, and
// every window of a host without the entry.
TEST_F(WindowPluginTest, WindowWithoutHandleGivesFalseZeroAndNoChange) {
  win32test::failCall("CreateWindowExA", 2);
  ObjectRef other = NewWindow();
  ObjectRef unmade = NewWindow();
  ObjectRef closed = NewWindow();
  ASSERT_EQ(host().windowHandle(unmade), -1);
  host().closeWindow(closed);
  ASSERT_EQ(host().windowHandle(closed), -1);
  const LONG otherStyle = StyleOf(other);

  for (const ObjectRef* window : {&unmade, &closed}) {
    const unsigned callsBefore = win32test::failableCalls();
    for (const StyleBit& c : kStyleBits) {
      EXPECT_FALSE(Get(*window, c.property));
      Set(*window, c.property, false);
      Set(*window, c.property, true);
    }
    for (const char* state : {"IsIconicKZV", "IsZoomedKZV"}) {
      EXPECT_FALSE(Get(*window, state));
      Set(*window, state, true);
      EXPECT_FALSE(Get(*window, state));
    }
    EXPECT_EQ(host().get(*window, "WinMenuHandleKZV").integer(), 0);
    host().set(*window, "WinMenuHandleKZV", int32_t{0});
    EXPECT_EQ(win32test::failableCalls(), callsBefore) << "no system call for a window without a handle";
  }
  EXPECT_EQ(StyleOf(other), otherStyle);
  EXPECT_FALSE(IsIconic(HandleOf(other)));
}

TEST_F(WindowPluginTest, HostWithoutTheEntry) {
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALGetWindowHandle"); });
  ObjectRef window = NewWindow();
  const LONG style = StyleOf(window);
  EXPECT_FALSE(Get(window, "HasMaximizeBoxKZV"));
  Set(window, "HasMaximizeBoxKZV", false);
  Set(window, "IsZoomedKZV", true);
  EXPECT_EQ(StyleOf(window), style);
  host().restoreEntry("REALGetWindowHandle");
  // The assignment of false above did nothing, so the box is still there to be read once the entry
  // is back, without a restart.
  EXPECT_TRUE(Get(window, "HasMaximizeBoxKZV")) << "the entry is asked for again";
}

// The host registers its window class for its first window and unregisters it with the
// last, also when that window cannot be made.
TEST_F(WindowPluginTest, AWindowThatCannotBeMadeLeavesNoClass) {
  const size_t classes = win32test::registeredWindowClasses();
  for (const char* failing : {"RegisterClassA", "CreateWindowExA"}) {
    win32test::failCall(failing, 1);
    ObjectRef unmade = NewWindow();
    EXPECT_EQ(host().windowHandle(unmade), -1) << failing;
    EXPECT_EQ(win32test::registeredWindowClasses(), classes) << failing;
  }
  ObjectRef made = NewWindow();
  EXPECT_EQ(win32test::registeredWindowClasses(), classes + 1);
  win32test::failCall("CreateWindowExA", 1);
  ObjectRef unmade = NewWindow();
  ASSERT_EQ(host().windowHandle(unmade), -1);
  EXPECT_EQ(win32test::registeredWindowClasses(), classes + 1) << "the class stays for the window made";
  made.reset();
  EXPECT_EQ(win32test::registeredWindowClasses(), classes);
}

// A style that cannot be read is not written back with every other bit cleared.
TEST_F(WindowPluginTest, UnreadableStyleIsLeftAlone) {
  ObjectRef window = NewWindow();
  const LONG style = StyleOf(window);
  win32test::failCall("GetWindowLongA", 1);
  Set(window, "HasBorderKZV", true);
  EXPECT_EQ(StyleOf(window), style);
}

}  // namespace

namespace {

// A host below 5.9 receives the methods in the older 12-byte records: the get/set pairs
// still reach the same getters and setters.
TEST_F(WindowPluginTest, OlderHostGetsTheSameMethods) {
  Restart(5.8);
  ObjectRef window = NewWindow();
  // A style bit, a state and a fixed answer are tried in turn, and the system window is asked
  // where an assignment should have reached it.
  Set(window, "HasMinimizeBoxKZV", false);
  EXPECT_FALSE(Get(window, "HasMinimizeBoxKZV"));
  EXPECT_EQ(StyleOf(window) & WS_MINIMIZEBOX, 0);
  Set(window, "IsZoomedKZV", true);
  EXPECT_TRUE(IsZoomed(HandleOf(window)));
  EXPECT_FALSE(Get(window, "ModifiedKZV"));
}

}  // namespace
