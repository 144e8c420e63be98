// A program's use of displays, resolutions and gamma, run with the first, second, ...
// failure point failed until none is left: host entries and host allocations through the
// sweep harness, GlobalAlloc and every display call of the substitute here. At every
// point: no crash, nothing leaked, the cursor shown, and the screen's ramp restored when
// the display goes.
#include "display_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;
using win32test::DisplayMode;

const std::vector<DisplayMode> kModes = {
    {640, 480, 8, 60}, {800, 600, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75},
};

win32test::GammaRamp NativeRamp() {
  win32test::GammaRamp ramp{};
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<WORD>((i % 256) * 250);
  return ramp;
}

class FaultSweep : public DisplayTest {
 protected:
  void Prepare() {
    win32test::setDisplayModes(kModes, 2);
    win32test::setGammaRamp(NativeRamp());
    // Every clock reading moves on a step, so fades end even when a yield is failed.
    win32test::useVirtualClock(0);
    win32test::setClockAutoStep(16);
  }

  // What a program does with a display; nil answers end it as a program would stop.
  void RunProgram() {
    ObjectRef display = Display();
    if (!display) return;
    Call(display, "ResolutionCount", {false});
    Value byIndex = Call(display, "GetResolution", {int32_t(1)});
    Value current = Call(display, "GetCurrentResolution");
    Value best = Call(display, "GetBestResolution", {int32_t(800), int32_t(600), int32_t(16), false});
    Call(display, "GetLargestResolution", {false});
    Call(display, "SwitchTo", {int32_t(1024), int32_t(768), int32_t(32), false});
    if (!best.isNil()) Call(best, "Switch");
    if (!current.isNil()) Call(current, "Switch");
    Call(display, "FadeGamma", {int32_t(500), int32_t(0x0000FF)});
    Call(display, "FadeGammaTo", {int32_t(0), int32_t(0), int32_t(100)});
    Value ramp = Call(display, "NativeGamma");
    if (!ramp.isNil()) host().set(display, "NativeGamma", ramp);
    Call(display, "Update");
  }

  void ExpectSound(const std::string& point, bool rampRestored) {
    SCOPED_TRACE(point);
    ExpectNothingLeaked();
    EXPECT_EQ(win32test::openDeviceContexts(), 0u);
    EXPECT_EQ(win32test::cursorDisplayCount(), 0);
    if (rampRestored) {
      EXPECT_EQ(win32test::gammaRamp(), NativeRamp());
    }
  }

  // Runs the program with failure point n = 1, 2, ... armed by `arm` until `reached`
  // says the armed failure did not happen; answers the number of points. For the kinds
  // the sweep harness does not arm.
  template <typename Arm, typename Reached>
  unsigned SweepOf(const std::string& kind, Arm arm, Reached reached, bool rampRestored = true) {
    for (unsigned n = 1;; ++n) {
      Prepare();
      arm(n);
      RunProgram();
      const bool failed = reached(n);
      win32test::failGlobalAllocCall(0);
      win32test::failAnyDisplayCall(0);
      ExpectSound(kind + " point " + std::to_string(n), rampRestored);
      if (!failed || ::testing::Test::HasFailure()) return n - 1;
    }
  }
};

TEST_F(FaultSweep, WithoutFailuresTheProgramRunsThrough) {
  Prepare();
  RunProgram();
  ExpectSound("no failure", true);
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[2]) << "the index -1 resolution switched back";
  EXPECT_GT(win32test::gammaRampWrites(), 10u);
}

TEST_F(FaultSweep, HostEntriesAndAllocations) {
  Sweep("displays, resolutions and gamma", [&](rbhost::Host&, const rbhost::testing::SweepPoint&) {
    Prepare();
    RunProgram();
    EXPECT_EQ(win32test::cursorDisplayCount(), 0);
  });
  EXPECT_EQ(win32test::openDeviceContexts(), 0u);
}

TEST_F(FaultSweep, GlobalAlloc) {
  const unsigned points = SweepOf(
      "GlobalAlloc", [](unsigned n) { win32test::failGlobalAllocCall(n); },
      [](unsigned) { return !win32test::globalAllocFailurePending(); });
  EXPECT_GE(points, 4u) << "the device, its modes, resolutions and ramp buffers";
}

// A failed ramp write is ignored by design, so the screen may keep a dimmed ramp then.
TEST_F(FaultSweep, DisplayCalls) {
  const unsigned points = SweepOf(
      "display call", [](unsigned n) { win32test::failAnyDisplayCall(n); },
      [](unsigned) { return win32test::anyDisplayCallFailed(); }, false);
  EXPECT_GT(points, 100u);
}

}  // namespace
