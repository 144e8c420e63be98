// SwitchTo and a resolution's Switch: the system's test, every rung of the recovery ladder
// (each reached by failing the changes before it), and the mode the display reports.
#include "display_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;
using win32test::DisplayMode;

// Mode 0 is where the ladder falls back to; 1024 x 768 x 8 lets its depth-then-size
// rungs go through.
const std::vector<DisplayMode> kModes = {
    {640, 480, 8, 60}, {800, 600, 16, 60}, {800, 600, 32, 75}, {1024, 768, 32, 60}, {1024, 768, 8, 60},
};
// An index into kModes: 1024 x 768 x 32, the mode the tests start in and the one a change without
// a record returns to.
constexpr size_t kRegistry = 3;
// The field mask expected when the chosen mode's own record is passed, for the test and the first
// rung alike.
constexpr DWORD kAll = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;

// One expected call of ChangeDisplaySettingsA. ExpectSteps compares a list of these with the calls
// recorded, in order.
struct Step {
  // False stands for a call with a null record; fields and asked are then left out of the
  // comparison.
  bool withRecord;
  DWORD flags;
  DWORD fields;
  // The whole mode in the record, including values that the field mask does not select.
  DisplayMode asked;
};

// CDS_TEST asks Windows whether it would accept the mode and changes nothing, so a refusal here
// ends SwitchTo with the screen untouched.
const Step kTest{true, CDS_TEST, kAll, {800, 600, 32, 75}};
// The same record as the test with the flag dropped: this call makes the change.
const Step kRung1{true, 0, kAll, {800, 600, 32, 75}};
// From here to the fourth rung the record holds the first mode of the list, no longer the chosen
// one.
const Step kRung2{true, 0, 0x5C0000, {640, 480, 8, 60}};
// The third and fourth rungs split the second: 0x40000 | 0x180000 is 0x1C0000, the mask expected
// when the first mode has no rate. Each still carries the full record, so only the mask tells them
// apart.
const Step kRung3{true, 0, 0x40000, {640, 480, 8, 60}};
const Step kRung4{true, 0, 0x180000, {640, 480, 8, 60}};
// A null record with flags 0 is the Windows way back to the mode stored in the registry.
const Step kRung5{false, 0, 0, {}};

// One way down the ladder: the calls made to fail, and what the caller, the system and the call
// record show afterwards.
struct LadderCase {
  const char* reached;
  std::vector<unsigned> failing;  // ChangeDisplaySettingsA calls made to fail
  // True also when a fallback rung succeeded, so it does not say that the chosen mode is the one
  // in effect.
  bool switched;
  // Can be a mixture. With calls 2, 3, 5 and 6 failing, the third rung has set depth 8 and the
  // size has not followed, which leaves 1024 x 768 x 8, mode 4.
  DisplayMode after;              // the system's mode afterwards
  // The test comes first, then the rungs tried. The list ends at the first success or where the
  // ladder gives up: a refused depth (call 4) ends it without trying the size or the registry
  // mode.
  std::vector<Step> steps;
};

// Failing call numbers count from SwitchTo's test (call 1).
const LadderCase kLadder[] = {
    {"the chosen mode", {}, true, kModes[2], {kTest, kRung1}},
    {"nothing: the test refuses", {1}, false, kModes[kRegistry], {kTest}},
    {"the first mode", {2}, true, kModes[0], {kTest, kRung1, kRung2}},
    {"its depth, then its size", {2, 3}, true, kModes[0], {kTest, kRung1, kRung2, kRung3, kRung4}},
    {"a refused depth", {2, 3, 4}, false, kModes[kRegistry], {kTest, kRung1, kRung2, kRung3}},
    {"the registry mode", {2, 3, 5}, true, kModes[kRegistry], {kTest, kRung1, kRung2, kRung3, kRung4, kRung5}},
    {"a refused registry mode", {2, 3, 5, 6}, false, kModes[4], {kTest, kRung1, kRung2, kRung3, kRung4, kRung5}},
};

class Switching : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    win32test::setDisplayModes(kModes, kRegistry);
  }

  void FailChanges(const std::vector<unsigned>& calls, unsigned shift = 0) {
    for (unsigned call : calls) {
      if (call > shift) win32test::failCall("ChangeDisplaySettingsA", call - shift);
    }
  }

  void ExpectSteps(const std::vector<Step>& expected, size_t skip, const char* label) {
    const std::vector<win32test::DisplayChange> changes = win32test::displayChanges();
    ASSERT_EQ(changes.size(), expected.size() - skip) << label;
    for (size_t i = 0; i < changes.size(); ++i) ExpectStep(changes[i], expected[i + skip], label, i);
  }

  // A switch shows the chosen mode, also after a fallback; a failure shows the mode the
  // system is in afterwards, whichever rung left it there.
  void ExpectShown(const ObjectRef& display, const LadderCase& c) {
    const DisplayMode shown = c.switched ? kModes[2] : c.after;
    EXPECT_EQ(ModeOf(display), shown) << c.reached;
    EXPECT_EQ(ModeOf(Call(display, "GetCurrentResolution")), shown) << c.reached;
    Call(display, "Update");
    EXPECT_EQ(ModeOf(display), shown) << c.reached << ", updated";
  }

  void ExpectStep(const win32test::DisplayChange& change, const Step& step, const char* label, size_t i) {
    EXPECT_EQ(change.withRecord, step.withRecord) << label << ", change " << i;
    EXPECT_EQ(change.flags, step.flags) << label << ", change " << i;
    if (!step.withRecord) return;
    EXPECT_EQ(change.fields, step.fields) << label << ", change " << i;
    EXPECT_EQ(change.asked, step.asked) << label << ", change " << i;
  }
};

TEST_F(Switching, SwitchToReachesEveryRungOfTheLadder) {
  for (const LadderCase& c : kLadder) {
    win32test::reset();
    win32test::setDisplayModes(kModes, kRegistry);
    FailChanges(c.failing);
    ObjectRef display = Display();
    EXPECT_EQ(Call(display, "SwitchTo", {int32_t(800), int32_t(600), int32_t(32), false}).boolean(), c.switched)
        << c.reached;
    EXPECT_EQ(win32test::currentDisplayMode(), c.after) << c.reached;
    ExpectSteps(c.steps, 0, c.reached);
    ExpectShown(display, c);
  }
}

TEST_F(Switching, ResolutionSwitchUsesTheLadderWithoutATest) {
  for (const LadderCase& c : kLadder) {
    if (c.steps.size() < 2) continue;  // the test is SwitchTo's alone
    win32test::reset();
    win32test::setDisplayModes(kModes, kRegistry);
    ObjectRef display = Display();
    ObjectRef resolution = Call(display, "GetResolution", {int32_t(2)}).object();
    FailChanges(c.failing, 1);
    EXPECT_EQ(Call(resolution, "Switch").boolean(), c.switched) << c.reached;
    EXPECT_EQ(win32test::currentDisplayMode(), c.after) << c.reached;
    ExpectSteps(c.steps, 1, c.reached);
    ExpectShown(display, c);
    // The armed failures are used up. The record is kept whatever the ladder did, so
    // switching again applies the resolution's own mode, not a fallback the ladder left.
    const size_t changes = win32test::displayChanges().size();
    EXPECT_TRUE(Call(resolution, "Switch").boolean()) << c.reached;
    ASSERT_EQ(win32test::displayChanges().size(), changes + 1) << c.reached;
    ExpectStep(win32test::displayChanges().back(), kRung1, c.reached, changes);
    EXPECT_EQ(win32test::currentDisplayMode(), kModes[2]) << c.reached;
  }
}

TEST_F(Switching, ADisplayLeftOutsideTheRegistryModeStillGoesBack) {
  // The first mode's depth is taken; its size and the registry mode are refused.
  FailChanges({2, 3, 5, 6});
  ObjectRef display = Display();
  ASSERT_FALSE(Call(display, "SwitchTo", {int32_t(800), int32_t(600), int32_t(32), false}).boolean());
  ASSERT_EQ(win32test::currentDisplayMode(), kModes[4]);
  ObjectRef current = Call(display, "GetCurrentResolution").object();
  EXPECT_EQ(ModeOf(current), kModes[4]);
  const size_t changes = win32test::displayChanges().size();
  EXPECT_TRUE(Call(current, "Switch").boolean());
  ASSERT_EQ(win32test::displayChanges().size(), changes + 1) << "the registry mode is asked for again";
  EXPECT_FALSE(win32test::displayChanges().back().withRecord);
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[kRegistry]);
  EXPECT_EQ(ModeOf(display), kModes[kRegistry]);
}

TEST_F(Switching, ARefusedSwitchLeavesTheModeLastSwitchedTo) {
  // Two rates of 800 x 600 x 32: the screen's size and depth alone would give the lower.
  const std::vector<DisplayMode> modes = {
      {640, 480, 8, 60}, {800, 600, 32, 60}, {800, 600, 32, 75}, {1024, 768, 32, 60}};
  win32test::setDisplayModes(modes, 3);
  ObjectRef display = Display();
  ASSERT_TRUE(Call(display, "SwitchTo", {int32_t(800), int32_t(600), int32_t(32), false}).boolean());
  ASSERT_EQ(ModeOf(display), modes[2]);
  FailChanges({2, 3, 4});  // every rung up to the first mode's depth
  EXPECT_FALSE(Call(display, "SwitchTo", {int32_t(1024), int32_t(768), int32_t(32), false}).boolean());
  EXPECT_EQ(win32test::currentDisplayMode(), modes[2]);
  EXPECT_EQ(ModeOf(display), modes[2]);
  EXPECT_EQ(ModeOf(Call(display, "GetCurrentResolution")), modes[2]);
}

TEST_F(Switching, AFirstModeWithoutARateIsAppliedWithoutOne) {
  std::vector<DisplayMode> modes = kModes;
  modes[0].frequency = 0;
  win32test::setDisplayModes(modes, kRegistry);
  ObjectRef display = Display();
  win32test::failCall("ChangeDisplaySettingsA", 2);
  EXPECT_TRUE(Call(display, "SwitchTo", {int32_t(800), int32_t(600), int32_t(32), false}).boolean());
  EXPECT_EQ(win32test::displayChanges().back().fields, 0x1C0000u);
  EXPECT_EQ(win32test::currentDisplayMode(), modes[0]);
}

TEST_F(Switching, AfterASwitchTheDisplayReportsItsModeWithoutAskingTheSystem) {
  ObjectRef display = Display();
  ASSERT_TRUE(Call(display, "SwitchTo", {int32_t(640), int32_t(480), int32_t(8), false}).boolean());
  // The system is now in mode 1 while the display still holds mode 0 from its switch; Update must
  // not pick up the difference.
  win32test::setCurrentDisplayMode(1);  // changed behind the program's back
  Call(display, "Update");
  EXPECT_EQ(ModeOf(display), kModes[0]);
  ObjectRef current = Call(display, "GetCurrentResolution").object();
  EXPECT_EQ(ModeOf(current), kModes[0]);
}

TEST_F(Switching, TheSystemsCurrentModeSwitchesBackToTheRegistryMode) {
  ObjectRef display = Display();
  ObjectRef fresh = Call(display, "GetCurrentResolution").object();
  EXPECT_EQ(ModeOf(fresh), kModes[kRegistry]);
  EXPECT_TRUE(Call(fresh, "Switch").boolean());
  EXPECT_TRUE(win32test::displayChanges().empty()) << "in the registry mode already: nothing to do";

  ASSERT_TRUE(Call(display, "SwitchTo", {int32_t(800), int32_t(600), int32_t(16), false}).boolean());
  ObjectRef switched = Call(display, "GetCurrentResolution").object();
  EXPECT_EQ(ModeOf(switched), kModes[1]);

  // A refused return answers false and leaves the display as switched, still taken to be
  // away from the registry mode, so that the next try asks the system again.
  win32test::failCall("ChangeDisplaySettingsA", 1);
  EXPECT_FALSE(Call(fresh, "Switch").boolean());
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[1]);
  EXPECT_EQ(ModeOf(display), kModes[1]);
  EXPECT_EQ(ModeOf(Call(display, "GetCurrentResolution")), kModes[1]);

  EXPECT_TRUE(Call(fresh, "Switch").boolean());
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[kRegistry]);
  EXPECT_FALSE(win32test::displayChanges().back().withRecord);
  win32test::setCurrentDisplayMode(0);
  Call(display, "Update");
  EXPECT_EQ(ModeOf(display), kModes[0]) << "back in the registry mode, the display asks the system again";

  // The switched-to resolution switches there again, from its index.
  EXPECT_TRUE(Call(switched, "Switch").boolean());
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[1]);
}

TEST_F(Switching, DestroyingTheDisplayLeavesTheModeAsItIs) {
  {
    ObjectRef display = Display();
    // The closing brace drops the reference to the display before the checks below.
    ASSERT_TRUE(Call(display, "SwitchTo", {int32_t(640), int32_t(480), int32_t(8), false}).boolean());
  }
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[0]);
  // The test and the change itself; a restoring call on destruction would make it three.
  EXPECT_EQ(win32test::displayChanges().size(), 2u);
}

}  // namespace
