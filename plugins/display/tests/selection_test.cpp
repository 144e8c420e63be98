// The four selection rules, as a table: the mode list, the request, and the mode chosen.
#include "display_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;
using win32test::DisplayMode;

// The rule decides which display method Select calls and which of the row's numbers go with it.
enum class Rule { BestForSizeAndDepth, BestForSize, LargestForDepth, Largest };

// One row: the modes the system offers, a request, and the index of the mode expected back. A
// number that the row's rule does not take is left 0.
struct Case {
  const char* name;
  Rule rule;
  std::vector<DisplayMode> modes;
  // The full int32_t values are passed on, so a row can ask beyond 16 bits: 65536 + 640 keeps 640
  // in its low half, and -1 becomes 65535, wider than the modes listed.
  int32_t width, height, depth;
  // The last argument in each form of the call. The rows that set it expect nothing, even where
  // the same request without it finds a mode.
  bool safe;
  int chosen;  // index into modes; -1: nothing qualifies
};

// A failing case is named by what it shows.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// One size and rate in five rising depths, so an index into it stands for a depth: 4 is the 32-bit
// mode. It has to stay above kCases, whose rows copy it while the file's globals are initialised
// in order.
const std::vector<DisplayMode> kUsual = {
    {640, 480, 8, 60}, {640, 480, 15, 60}, {640, 480, 16, 60}, {640, 480, 24, 60}, {640, 480, 32, 60},
};

const Case kCases[] = {
    {"the 700 x 500 request", Rule::BestForSizeAndDepth,
     {{800, 600, 32, 60}, {800, 600, 32, 75}, {1024, 768, 32, 85}}, 700, 500, 32, false, 1},
    {"the 640 x 480 depth choice", Rule::BestForSize,
     {{640, 480, 8, 60}, {640, 480, 16, 60}, {640, 480, 32, 60}, {640, 480, 16, 75}}, 640, 480, 0, false, 2},
    {"depth 24 as a bit mask admits 8, 15, 16 and 24 bits", Rule::LargestForDepth,
     {{640, 480, 32, 60}, {800, 600, 8, 60}, {1024, 768, 15, 60}, {1152, 864, 16, 60}, {1280, 1024, 24, 60}},
     0, 0, 24, false, 4},
    {"depth 24 refuses 32 bits", Rule::LargestForDepth, {{1280, 1024, 32, 60}, {640, 480, 8, 60}}, 0, 0, 24, false,
     1},
    {"depth 24 admits 15 bits, not 32", Rule::BestForSizeAndDepth, {{640, 480, 32, 60}, {800, 600, 15, 60}}, 0, 0,
     24, false, 1},
    {"depth 24 admits 16 bits, not 32", Rule::BestForSizeAndDepth, {{640, 480, 32, 60}, {800, 600, 16, 60}}, 0, 0,
     24, false, 1},
    {"depth 24 admits 24 bits, not 32", Rule::BestForSizeAndDepth, {{640, 480, 32, 60}, {800, 600, 24, 60}}, 0, 0,
     24, false, 1},
    {"depth 24 takes the 8-bit mode of the size", Rule::BestForSizeAndDepth,
     {{640, 480, 32, 60}, {640, 480, 8, 60}}, 640, 480, 24, false, 1},
    {"depth 32 admits only 32 bits", Rule::BestForSizeAndDepth, kUsual, 640, 480, 32, false, 4},
    {"depth 16 refuses 8, 15 and 32 bits", Rule::BestForSizeAndDepth,
     {{640, 480, 8, 60}, {640, 480, 15, 60}, {640, 480, 32, 60}}, 640, 480, 16, false, -1},
    {"nothing large enough", Rule::BestForSizeAndDepth, kUsual, 641, 480, 32, false, -1},
    {"the smallest that fits", Rule::BestForSize,
     {{1280, 1024, 32, 60}, {800, 600, 32, 60}, {640, 480, 32, 60}, {1024, 768, 32, 60}}, 700, 500, 0, false, 1},
    {"wider but lower does not replace the smallest", Rule::BestForSize,
     {{800, 600, 32, 60}, {1024, 500, 32, 60}}, 640, 480, 0, false, 0},
    {"at equal depth the higher rate", Rule::BestForSize,
     {{640, 480, 16, 75}, {640, 480, 16, 85}, {640, 480, 16, 60}}, 0, 0, 0, false, 1},
    {"wider but lower does not replace the largest", Rule::LargestForDepth,
     {{800, 600, 32, 60}, {1024, 500, 32, 60}, {640, 480, 32, 60}}, 0, 0, 32, false, 0},
    {"the largest of a depth at its highest rate", Rule::LargestForDepth,
     {{800, 600, 32, 60}, {1024, 768, 16, 85}, {1024, 768, 32, 60}, {1024, 768, 32, 75}}, 0, 0, 32, false, 3},
    {"largest: wider but lower does not replace", Rule::Largest,
     {{800, 600, 16, 60}, {1280, 480, 32, 60}}, 0, 0, 0, false, 0},
    {"largest: the deepest of the largest size", Rule::Largest,
     {{640, 480, 32, 85}, {1024, 768, 8, 85}, {1024, 768, 32, 60}, {1024, 768, 16, 75}}, 0, 0, 0, false, 2},
    {"largest: ties keep the earlier mode", Rule::Largest,
     {{1024, 768, 32, 60}, {1024, 768, 32, 60}}, 0, 0, 0, false, 0},
    {"sizes are taken as 16-bit values", Rule::BestForSizeAndDepth, kUsual, 65536 + 640, 65536 + 480,
     65536 + 32, false, 4},
    {"a negative size asks for more than any mode has", Rule::BestForSize, kUsual, -1, 0, 0, false, -1},
    {"no mode is safe", Rule::BestForSizeAndDepth, kUsual, 640, 480, 32, true, -1},
    {"no mode is safe for size", Rule::BestForSize, kUsual, 640, 480, 0, true, -1},
    {"no mode is safe for depth", Rule::LargestForDepth, kUsual, 0, 0, 32, true, -1},
    {"no mode is safe at all", Rule::Largest, kUsual, 0, 0, 0, true, -1},
    {"an empty list", Rule::Largest, {}, 0, 0, 0, false, -1},
    {"best: of two admitted depths of a size, only the rate decides", Rule::BestForSizeAndDepth,
     {{640, 480, 8, 75}, {640, 480, 16, 60}}, 640, 480, 24, false, 0},
    {"largest: of two admitted depths of a size, only the rate decides", Rule::LargestForDepth,
     {{640, 480, 8, 75}, {640, 480, 16, 60}}, 0, 0, 24, false, 0},
    {"best: wider but lower does not replace the smallest", Rule::BestForSizeAndDepth,
     {{800, 600, 32, 60}, {1024, 500, 32, 60}}, 640, 480, 32, false, 0},
};

// Joins the display fixture with a table row, so that each row runs as a test of its own with a
// fresh fixture.
class Selection : public DisplayTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The two methods are overloaded by argument count: GetBestResolution takes the depth or goes
  // without it, and so does GetLargestResolution. Leaving the depth out is a different rule from
  // passing 0.
  Value Select(const ObjectRef& display, const Case& c) {
    switch (c.rule) {
      case Rule::BestForSizeAndDepth: return Call(display, "GetBestResolution", {c.width, c.height, c.depth, c.safe});
      case Rule::BestForSize: return Call(display, "GetBestResolution", {c.width, c.height, c.safe});
      case Rule::LargestForDepth: return Call(display, "GetLargestResolution", {c.depth, c.safe});
      case Rule::Largest: return Call(display, "GetLargestResolution", {c.safe});
    }
    // Not reached for the four rules, which return from the switch; it gives the function a value
    // on the remaining path.
    return Value::nil();
  }
};

TEST_P(Selection, PicksTheMode) {
  const Case& c = GetParam();
  // The second argument is the index of the mode the system is in at the start.
  win32test::setDisplayModes(c.modes, 0);
  ObjectRef display = Display();
  Value chosen = Select(display, c);
  // Leaves before c.modes is indexed, since -1 is no index and the list may be empty.
  if (c.chosen < 0) {
    EXPECT_TRUE(chosen.isNil());
    return;
  }
  // A fatal check, because the lines below call methods on the result.
  ASSERT_FALSE(chosen.isNil());
  // Compares the rate along with size and depth; in the first row only that tells 800 x 600 x 32
  // at 75 from the same mode at 60.
  EXPECT_EQ(ModeOf(chosen), c.modes[c.chosen]);
  // The resolution is the table's entry: switching to it takes that mode.
  EXPECT_TRUE(Call(chosen, "Switch").boolean());
  EXPECT_EQ(win32test::currentDisplayMode(), c.modes[c.chosen]);
}

// SwitchTo picks as GetBestResolution with a depth does, and nothing when it picks nothing.
using SwitchToSelection = DisplayTest;

// Runs the rows in a single test, so each expectation adds the row's name to its message.
TEST_F(SwitchToSelection, PicksByTheFirstRule) {
  for (const Case& c : kCases) {
    if (c.rule != Rule::BestForSizeAndDepth) continue;
    // Starts in the last mode, so that a switch to an earlier one shows: the first row starts at
    // index 2 and must end at 1. For an empty list, size() - 1 would wrap to a huge index, hence
    // the 0.
    win32test::setDisplayModes(c.modes, c.modes.empty() ? 0 : c.modes.size() - 1);
    // Kept for the rows that pick nothing, where the mode must come through unchanged.
    const DisplayMode before = win32test::currentDisplayMode();
    ObjectRef display = Display();
    EXPECT_EQ(Call(display, "SwitchTo", {c.width, c.height, c.depth, c.safe}).boolean(), c.chosen >= 0) << c.name;
    // The condition also keeps -1 from being used as an index.
    EXPECT_EQ(win32test::currentDisplayMode(), c.chosen >= 0 ? c.modes[c.chosen] : before) << c.name;
  }
}

// GoogleTest accepts letters, digits and underscores in a parameter name, so other characters
// become underscores: "the 700 x 500 request" gives the_700_x_500_request.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  // Without the cast a char above 127 could arrive as a negative int, for which isalnum is
  // undefined.
  for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// A row can be run alone by its name, as in Rules/Selection.PicksTheMode/an_empty_list.
INSTANTIATE_TEST_SUITE_P(Rules, Selection, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
