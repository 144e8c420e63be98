// The global methods, DisplayKZV's table and fields, resolutions by index, and objects a
// program makes itself.
#include "display_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;
using win32test::DisplayMode;

// The tests name modes by their index here, so the order matters. Modes 2 and 3 differ in rate
// alone, which shows whether a lookup went by the rate.
const std::vector<DisplayMode> kModes = {
    {640, 480, 8, 60}, {640, 480, 32, 60}, {800, 600, 16, 75}, {800, 600, 16, 60}, {1024, 768, 32, 85},
};

class Displays : public DisplayTest {
 protected:
  // The list goes in before a test makes the display, because the display reads it when it is
  // made. Mode 3, 800 x 600 x 16 at 60 Hz, is the current one.
  void SetUp() override {
    DisplayTest::SetUp();
    win32test::setDisplayModes(kModes, 3);
  }
};

TEST_F(Displays, ThereIsOneDisplayAndItIsOneObject) {
  EXPECT_EQ(host().callGlobal("DisplayCountKZV").integer(), 1);
  EXPECT_TRUE(host().callGlobal("ResolutionLibraryPresentKZV").boolean());
  // Display numbers are not cut to 16 bits as resolution indexes are: the low 16 bits of 65536 and
  // of INT32_MIN are 0, which would otherwise find display 0.
  for (int32_t number : {-1, 1, 65536, INT32_MIN}) EXPECT_FALSE(Display(number)) << number;
  ObjectRef first = Display();
  ObjectRef second = Display();
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(host().entryCalls("PluginNewInstance"), 1);
}

TEST_F(Displays, FieldsShowTheModeTheSystemIsIn) {
  ObjectRef display = Display();
  EXPECT_EQ(ModeOf(display), kModes[3]);
  EXPECT_EQ(Int(display, "DisplayNum"), 0);
  EXPECT_EQ(Int(display, "Left"), 0);
  EXPECT_EQ(Int(display, "Top"), 0);
  EXPECT_EQ(Int(display, "GammaIntensity"), 1000);
  EXPECT_EQ(Int(display, "GammaColor"), 0);

  // While it is taken to be in the registry mode, Update asks the system again.
  win32test::setCurrentDisplayMode(4);
  EXPECT_EQ(ModeOf(display), kModes[3]);
  Call(display, "Update");
  EXPECT_EQ(ModeOf(display), kModes[4]);
}

TEST_F(Displays, TheCurrentModeIsTheListedOneWithTheLowestRate) {
  struct Case {
    std::vector<DisplayMode> modes;
    size_t current;
    DisplayMode shown;
  };
  // A current mode that is not in the table shows as -1 in the signed fields, which ModeOf's cast
  // to DWORD turns into 0xFFFFFFFF.
  const DisplayMode unknown{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  // Size and depth pick the listed mode, not the rate the system runs at: in the first case that
  // is 75 Hz and 60 is shown. A rate of 0 counts as the lowest, and an empty list matches nothing.
  const std::vector<Case> cases = {
      {{{800, 600, 16, 75}, {800, 600, 16, 60}, {800, 600, 16, 60}}, 0, {800, 600, 16, 60}},
      {{{800, 600, 16, 0}, {800, 600, 16, 60}}, 1, {800, 600, 16, 0}},
      {{}, 0, unknown},
  };
  // Both references go at the end of a pass, so the display dies and the next pass makes one that
  // reads the new list.
  for (const Case& c : cases) {
    win32test::setDisplayModes(c.modes, c.current);
    ObjectRef display = Display();
    EXPECT_EQ(ModeOf(display), c.shown);
    ObjectRef current = Call(display, "GetCurrentResolution").object();
    EXPECT_EQ(ModeOf(current), c.shown);
  }
  // The screen reports a mode the display does not list.
  win32test::setDisplayModes(kModes, 0);
  ObjectRef display = Display();
  // The display keeps the table it read when made. 1600 x 1200 is in the system's new list but not
  // in that table, so Update finds no match.
  win32test::setDisplayModes({{640, 480, 8, 60}, {1600, 1200, 32, 60}}, 1);
  Call(display, "Update");
  EXPECT_EQ(ModeOf(display), unknown);
}

TEST_F(Displays, ResolutionsByIndex) {
  ObjectRef display = Display();
  EXPECT_EQ(Call(display, "ResolutionCount", {false}).integer(), 5);
  EXPECT_EQ(Call(display, "ResolutionCount", {true}).integer(), 5);
  EXPECT_EQ(Call(display, "ResolutionCount", {int32_t(32), false}).integer(), 0);

  struct Case {
    int32_t num;
    int expected;  // index into kModes, -1: nil
  };
  // The index counts as a signed 16-bit value: 65538 becomes 2, -65535 becomes 1, and 32768
  // becomes -32768, which is out of range. -1 must answer nil too, although a record uses that
  // index internally for the current mode.
  const Case cases[] = {{0, 0}, {4, 4}, {5, -1}, {-1, -1}, {65536, 0}, {65536 + 2, 2}, {32768, -1}, {-65535, 1}};
  for (const Case& c : cases) {
    Value resolution = Call(display, "GetResolution", {c.num});
    if (c.expected < 0) {
      EXPECT_TRUE(resolution.isNil()) << c.num;
      continue;
    }
    ASSERT_FALSE(resolution.isNil()) << c.num;
    EXPECT_EQ(ModeOf(resolution), kModes[c.expected]) << c.num;
    EXPECT_EQ(Int(resolution, "DisplayNum"), 0);
    EXPECT_EQ(Int(resolution, "ResolutionNum"), -1);
    EXPECT_EQ(Int(resolution, "Left") + Int(resolution, "Top"), 0);
    EXPECT_FALSE(host().get(resolution, "IsSafe").boolean());
  }
  EXPECT_FALSE(Call(display, "CanDepth", {int32_t(32)}).boolean());
  EXPECT_FALSE(Call(display, "SetDepth", {int32_t(16)}).boolean());
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[3]);
}

TEST_F(Displays, ResolutionsKeepTheirDisplayAlive) {
  // Declared outside the block so that it outlives the program's reference to the display. Make
  // locks the display's object for the record, and the record's destructor unlocks it.
  ObjectRef resolution;
  {
    ObjectRef display = Display();
    resolution = Call(display, "GetResolution", {int32_t(2)}).object();
  }
  EXPECT_EQ(host().liveObjects(), 1u + 1u);  // the resolution and its display
  ObjectRef again = Display();
  EXPECT_EQ(host().entryCalls("PluginNewInstance"), 2) << "the same display, not a new one";
  // Leaves the resolution as the display's last holder, so the Switch below runs on a device that
  // the record's lock alone keeps alive.
  again.reset();
  EXPECT_TRUE(Call(resolution, "Switch").boolean());
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[2]);
  resolution.reset();
  EXPECT_EQ(host().liveObjects(), 0u);

  // Gone, the display is made anew and enumerates the modes again.
  win32test::setDisplayModes({kModes[0]}, 0);
  ObjectRef fresh = Display();
  EXPECT_EQ(Call(fresh, "ResolutionCount", {false}).integer(), 1);
}

// Without a device the fields are 0, not the -1 of an unknown mode, and the methods have to cope:
// they answer nil, 0 or false and leave the screen's mode and ramp alone.
TEST_F(Displays, ObjectsMadeWithNewHaveNoDevice) {
  ObjectRef display = host().newObject("DisplayKZV");
  ObjectRef resolution = host().newObject("ResolutionKZV");
  for (const char* property : {"DisplayNum", "Width", "Height", "Depth", "Hz", "GammaIntensity", "GammaColor"}) {
    EXPECT_EQ(Int(display, property), 0) << property;
  }
  EXPECT_EQ(Call(display, "ResolutionCount", {false}).integer(), 0);
  EXPECT_EQ(Call(display, "ResolutionCount", {int32_t(8), false}).integer(), 0);
  for (const char* method : {"GetCurrentResolution", "NativeGamma"}) EXPECT_TRUE(Call(display, method).isNil());
  EXPECT_TRUE(Call(display, "GetResolution", {int32_t(0)}).isNil());
  EXPECT_TRUE(Call(display, "GetBestResolution", {int32_t(640), int32_t(480), int32_t(8), false}).isNil());
  EXPECT_TRUE(Call(display, "GetBestResolution", {int32_t(640), int32_t(480), false}).isNil());
  EXPECT_TRUE(Call(display, "GetLargestResolution", {int32_t(8), false}).isNil());
  EXPECT_TRUE(Call(display, "GetLargestResolution", {false}).isNil());
  EXPECT_FALSE(Call(display, "SwitchTo", {int32_t(640), int32_t(480), int32_t(8), false}).boolean());
  Call(display, "FadeGamma", {int32_t(0), int32_t(0)});
  Call(display, "FadeGammaTo", {int32_t(0), int32_t(0), int32_t(1000)});
  host().set(display, "NativeGamma", host().memoryBlock(3072));
  Call(display, "Update");
  EXPECT_EQ(Int(display, "Width"), 0);
  EXPECT_FALSE(Call(resolution, "Switch").boolean());
  EXPECT_EQ(win32test::gammaRamp(), win32test::linearGammaRamp());
  EXPECT_TRUE(win32test::displayChanges().empty());
  // A display made with New is not the display GetDisplayKZV hands out.
  EXPECT_NE(Display(), display);
}

TEST_F(Displays, PropertiesAreGroupedForTheIDE) {
  struct Case {
    const char* className;
    const char* property;
    const char* group;
  };
  const Case cases[] = {
      {"DisplayKZV", "DisplayNum", "Display"},        {"DisplayKZV", "Top", "Position"},
      {"DisplayKZV", "GammaColor", "Appearance"},     {"ResolutionKZV", "ResolutionNum", "Resolution"},
      {"ResolutionKZV", "Height", "Position"},        {"ResolutionKZV", "Hz", "Appearance"},
      {"ResolutionKZV", "IsSafe", "Resolution"},
  };
  for (const Case& c : cases) {
    const rbhost::ClassInfo* cls = host().registry().findClass(c.className);
    ASSERT_NE(cls, nullptr);
    // Without this flag a property missing from the registry would pass, since the loop would
    // compare nothing.
    bool found = false;
    for (const rbhost::PropertyInfo& p : cls->properties) {
      if (p.name == c.property) {
        found = true;
        EXPECT_EQ(p.group, c.group) << c.className << "." << c.property;
      }
    }
    EXPECT_TRUE(found) << c.property;
  }
}

}  // namespace
