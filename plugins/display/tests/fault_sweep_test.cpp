// A program's use of displays, resolutions and gamma, run with each failure point failed
// in turn, for every kind of the sweep harness: host entries, host allocations, and each
// library's failable Win32 calls, every display call of the substitute among them. Every
// answer is checked against the point: while the failure has not shown, the full correct
// answer; once it has, the declared failure value, what a display that could not read the
// system shows, or the correct answer. At every point nothing is leaked, the cursor is
// shown, and the screen's ramp is restored when the display goes.
#include <cstring>
#include <functional>

#include "display_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;
using win32test::DisplayMode;
using win32test::GammaRamp;

const std::vector<DisplayMode> kModes = {
    {640, 480, 8, 60}, {800, 600, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75},
};
constexpr size_t kStart = 2;
// What a display shows when it cannot read the screen's mode.
const DisplayMode kUnknown{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

GammaRamp NativeRamp() {
  GammaRamp ramp{};
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<WORD>((i % 256) * 250);
  return ramp;
}

// FadeGamma(500, blue) of the native ramp: every entry halved, blue lifted by a half.
GammaRamp HalfBlue() {
  GammaRamp ramp = NativeRamp();
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<WORD>(ramp[i] / 2 + (i >= 512 ? 32768 : 0));
  return ramp;
}

// The failure point of a run as the program's checks see it.
struct Point {
  std::function<bool()> hit;  // the point has been reached so far
  // The point can fail the system's calls: the display's own, or any of the substitute's
  // when the allocation it makes fails. A failed system call leaves its mark on what
  // follows (a ramp that could not be read, a ladder that fell back), so any failure so
  // far may show; a failure of the host or of the plug-in's own allocations shows only in
  // the call it happened in.
  bool systemCalls;

  // Whether the call that began when hit() answered `before` may show the failure.
  bool mayShow(bool before) const { return systemCalls ? hit() : hit() && !before; }
};

class FaultSweep : public DisplayTest {
 protected:
  void Prepare() {
    win32test::setDisplayModes(kModes, kStart);
    win32test::setGammaRamp(NativeRamp());
    // Every clock reading moves on a step, so fades end even when a yield is failed.
    win32test::useVirtualClock(0);
    win32test::setClockAutoStep(16);
  }

  // A resolution as asked for: nil only when the failure shows, else `expected` (null:
  // none qualifies, nil is the answer). Whole when it is the mode of the full listing.
  void ExpectResolution(const Value& resolution, const DisplayMode* expected, bool mayShow, const char* what) {
    bool whole = false;
    if (expected == nullptr) {
      EXPECT_TRUE(resolution.isNil()) << what;
    } else if (resolution.isNil()) {
      EXPECT_TRUE(mayShow) << what << " is nil without a failure";
    } else {
      const DisplayMode mode = ModeOf(resolution);
      EXPECT_EQ(mode, *expected) << what;
      whole = mode == *expected;
    }
    answer_.part(what, whole);
  }

  // The screen's mode as a display reads it: the mode, or unknown when a read failed.
  void ExpectScreenMode(const DisplayMode& shown, const DisplayMode& expected, const Point& point, const char* what) {
    answer_.part(what, shown == expected);
    if (point.systemCalls && point.hit() && shown == kUnknown) {
      ++unknownModesShown_;
      return;
    }
    EXPECT_EQ(shown, expected) << what;
  }

  // What a program does with a display, each answer checked against the point and noted
  // against the full correct one.
  rbhost::testing::SweepAnswer RunProgram(const Point& point) {
    answer_ = {};
    bool before = point.hit();
    ObjectRef display = Display();
    if (!answer_.part("a display", static_cast<bool>(display))) {
      EXPECT_TRUE(point.mayShow(before)) << "no display without a failure";
      return answer_;
    }
    // A failed enumeration lists fewer modes; those listed come in order.
    const int32_t count = Call(display, "ResolutionCount", {false}).integer();
    answer_.part("ResolutionCount", count, static_cast<int32_t>(kModes.size()));
    if (point.systemCalls && point.hit()) {
      EXPECT_LE(count, static_cast<int32_t>(kModes.size()));
      if (count < static_cast<int32_t>(kModes.size())) ++shortListings_;
    } else {
      EXPECT_EQ(count, static_cast<int32_t>(kModes.size()));
    }
    auto listed = [&](int32_t i) { return i >= 0 && i < count ? &kModes[i] : nullptr; };
    ExpectScreenMode(ModeOf(display), kModes[kStart], point, "a new display");

    before = point.hit();
    Value byIndex = Call(display, "GetResolution", {int32_t(1)});
    ExpectResolution(byIndex, listed(1), point.mayShow(before), "GetResolution(1)");

    before = point.hit();
    Value current = Call(display, "GetCurrentResolution");
    if (!answer_.part("GetCurrentResolution", !current.isNil())) {
      EXPECT_TRUE(point.mayShow(before)) << "GetCurrentResolution is nil without a failure";
    } else {
      ExpectScreenMode(ModeOf(current), kModes[kStart], point, "GetCurrentResolution");
    }

    before = point.hit();
    Value best = Call(display, "GetBestResolution", {int32_t(800), int32_t(600), int32_t(16), false});
    ExpectResolution(best, listed(1), point.mayShow(before), "GetBestResolution(800, 600, 16)");

    before = point.hit();
    Value largest = Call(display, "GetLargestResolution", {false});
    ExpectResolution(largest, listed(count - 1), point.mayShow(before), "GetLargestResolution");

    // 1024 x 768 x 32 at its highest listed rate.
    const DisplayMode* chosen = count == 4 ? &kModes[3] : listed(2);
    before = point.hit();
    const bool switched = Call(display, "SwitchTo", {int32_t(1024), int32_t(768), int32_t(32), false}).boolean();
    answer_.part("SwitchTo", switched && win32test::currentDisplayMode() == kModes[3]);
    if (chosen == nullptr) {
      EXPECT_FALSE(switched) << "SwitchTo with no mode to choose";
    } else if (!switched) {
      EXPECT_TRUE(point.mayShow(before)) << "SwitchTo failed without a failure";
    } else {
      EXPECT_EQ(ModeOf(display), *chosen) << "SwitchTo shows the chosen mode";
      ExpectTaken("SwitchTo");
      if (!point.mayShow(before)) {
        EXPECT_EQ(win32test::currentDisplayMode(), *chosen) << "SwitchTo";
      }
    }

    if (!best.isNil()) {
      before = point.hit();
      const bool bestSwitched = Call(best, "Switch").boolean();
      answer_.part("Switch", bestSwitched && win32test::currentDisplayMode() == kModes[1]);
      if (bestSwitched) {
        EXPECT_EQ(ModeOf(display), kModes[1]) << "Switch shows its mode";
        ExpectTaken("Switch");
        if (!point.mayShow(before)) {
          EXPECT_EQ(win32test::currentDisplayMode(), kModes[1]) << "Switch";
        }
      } else {
        EXPECT_TRUE(point.mayShow(before)) << "Switch failed without a failure";
      }
    }
    if (!current.isNil()) {
      before = point.hit();
      const bool back = Call(current, "Switch").boolean();
      answer_.part("the way back", back && win32test::currentDisplayMode() == kModes[kStart]);
      if (back) {
        if (!point.mayShow(before)) {
          EXPECT_EQ(win32test::currentDisplayMode(), kModes[kStart]) << "back";
        }
        ExpectScreenMode(ModeOf(display), win32test::currentDisplayMode(), point, "back in the registry mode");
      } else {
        EXPECT_TRUE(point.mayShow(before)) << "the way back failed without a failure";
      }
    }

    // A failed ramp write is ignored: the fields follow whatever the screen did.
    before = point.hit();
    Call(display, "FadeGamma", {int32_t(500), int32_t(0x0000FF)});
    EXPECT_EQ(Int(display, "GammaIntensity"), 500);
    EXPECT_EQ(Int(display, "GammaColor"), 0x0000FF);
    if (!point.mayShow(before)) {
      EXPECT_EQ(win32test::gammaRamp(), HalfBlue()) << "FadeGamma";
    }
    answer_.part("FadeGamma", win32test::gammaRamp() == HalfBlue());

    before = point.hit();
    Value block = Call(display, "NativeGamma");
    const GammaRamp read = win32test::gammaRamp();
    if (!answer_.part("NativeGamma", !block.isNil())) {
      EXPECT_TRUE(point.mayShow(before)) << "NativeGamma is nil without a failure";
    } else {
      ExpectRampBlock(block.object(), read);
    }

    before = point.hit();
    Call(display, "FadeGammaTo", {int32_t(0), int32_t(0), int32_t(100)});
    EXPECT_EQ(Int(display, "GammaIntensity"), 0);
    EXPECT_EQ(Int(display, "GammaColor"), 0);
    EXPECT_EQ(win32test::cursorDisplayCount(), 0);
    if (!point.mayShow(before)) {
      EXPECT_EQ(win32test::gammaRamp(), GammaRamp{}) << "FadeGammaTo";
    }
    answer_.part("FadeGammaTo", win32test::gammaRamp() == GammaRamp{});

    if (!block.isNil()) {
      before = point.hit();
      host().set(display, "NativeGamma", block);
      if (!point.mayShow(before)) {
        EXPECT_EQ(win32test::gammaRamp(), read) << "the ramp written back";
      }
      answer_.part("the ramp written back", win32test::gammaRamp() == read);
    }
    Call(display, "Update");

    // The display goes last, fading the screen back.
    block = byIndex = current = best = largest = Value::nil();
    before = point.hit();
    display.reset();
    EXPECT_EQ(host().liveObjects(), 0u);
    EXPECT_EQ(win32test::openDeviceContexts(), 0u);
    EXPECT_EQ(win32test::cursorDisplayCount(), 0);
    if (!point.mayShow(before)) {
      EXPECT_EQ(win32test::gammaRamp(), NativeRamp()) << "faded back";
    }
    answer_.part("faded back", win32test::gammaRamp() == NativeRamp());
    return answer_;
  }

  // A switch reported as made: the display took what its last change asked for, be it
  // the mode itself or a fallback of the ladder.
  void ExpectTaken(const char* what) {
    const std::vector<win32test::DisplayChange> changes = win32test::displayChanges();
    ASSERT_FALSE(changes.empty()) << what;
    EXPECT_EQ(changes.back().flags, 0u) << what;
    EXPECT_EQ(changes.back().result, DISP_CHANGE_SUCCESSFUL) << what;
  }

  // Runs in which a failed system call showed as the display reports it.
  unsigned unknownModesShown_ = 0;
  unsigned shortListings_ = 0;
  // The answer of the program's run so far.
  rbhost::testing::SweepAnswer answer_;

  // A ramp block: 3072 bytes, the screen's entries as fractions of full intensity.
  void ExpectRampBlock(const ObjectRef& block, const GammaRamp& ramp) {
    ASSERT_EQ(host().memoryBlockSize(block), 3072);
    const uint8_t* bytes = host().memoryBlockBytes(block);
    for (size_t i = 0; i < ramp.size(); ++i) {
      float entry;
      std::memcpy(&entry, bytes + 4 * i, 4);
      ASSERT_EQ(entry, ramp[i] / 65536.0f) << "entry " << i;
    }
  }
};

TEST_F(FaultSweep, WithoutFailuresTheProgramRunsThrough) {
  Prepare();
  const rbhost::testing::SweepAnswer answer = RunProgram({[] { return false; }, false});
  EXPECT_TRUE(answer.whole()) << answer.missing();
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[kStart]) << "the index -1 resolution switched back";
  EXPECT_GT(win32test::gammaRampWrites(), 10u);
}

TEST_F(FaultSweep, EveryKindOfTheHarness) {
  const rbhost::testing::SweepCounts counts =
      Sweep(
          "displays, resolutions and gamma",
          [&](rbhost::Host&, const rbhost::testing::SweepPoint& point) {
            using rbhost::testing::FaultKind;
            const bool systemCalls = point.kind() == FaultKind::HostAllocation || point.kind() == FaultKind::Win32Call;
            return RunProgram({[&point] { return point.hit(); }, systemCalls});
          },
          [&] { Prepare(); });
  EXPECT_GE(counts.ofCall("GlobalAlloc"), 4u) << "the device, its modes, resolutions and ramp buffers";
  EXPECT_GT(counts.of("display call"), 100u);
  EXPECT_GT(shortListings_, 0u) << "a failed enumeration lists fewer modes";
  EXPECT_GT(unknownModesShown_, 0u) << "a failed GetDC or GetDeviceCaps shows -1 for the mode";
}

}  // namespace
