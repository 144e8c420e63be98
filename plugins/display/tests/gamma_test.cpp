// Gamma: FadeGamma's ramps, fades on the virtual clock (a yield hook moves it one 16 ms
// step per yield), the restoring fade, and NativeGamma both ways.
#include <cmath>
#include <cstring>
#include <limits>

#include "display_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;
using win32test::GammaRamp;

// A native ramp that is not linear, so that blends from it are told apart from others.
GammaRamp NativeRamp() {
  GammaRamp ramp{};
  // Each channel starts 1000 above the one before, so swapped channels show up. Entries run from 1
  // to 255 x 200 + 2000 + 1 = 53001, which fits a WORD, and all are odd, so halving one has to
  // truncate.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<WORD>((i % 256) * 200 + (i / 256) * 1000 + 1);
  return ramp;
}

GammaRamp Filled(WORD red, WORD green, WORD blue) {
  GammaRamp ramp{};
  for (size_t i = 0; i < 256; ++i) {
    ramp[i] = red;
    ramp[256 + i] = green;
    ramp[512 + i] = blue;
  }
  return ramp;
}

class Gamma : public DisplayTest {
 protected:
  // The order matters: the display takes the screen's ramp as its native one when it is made, so
  // the ramp must be in place first. From here the clock stands still unless a test moves it.
  void SetUp() override {
    DisplayTest::SetUp();
    win32test::setGammaRamp(NativeRamp());
    win32test::useVirtualClock(1600);
    display_ = Display();
  }
  void TearDown() override {
    // A dimmed display needs a moving clock to finish its fade. This also replaces a test's own
    // hook, which may refer to locals that are gone by now.
    StepClockAtYields();  // the display may fade back as it goes
    display_.reset();
    host().setYieldHook(nullptr);
    DisplayTest::TearDown();
  }

  void FadeGamma(int32_t intensity, int32_t color) { Call(display_, "FadeGamma", {intensity, color}); }
  void FadeGammaTo(int32_t intensity, int32_t color, int32_t ticks) {
    Call(display_, "FadeGammaTo", {intensity, color, ticks});
  }
  // Each yield moves the clock on by one 16 ms step and runs `atYield` first.
  void StepClockAtYields(std::function<void()> atYield = {}) {
    // The callback runs before the clock moves, so it sees the fields of the step just written. An
    // empty function is skipped because calling one throws.
    host().setYieldHook([atYield] {
      if (atYield) atYield();
      win32test::advanceClock(16);
    });
  }

  ObjectRef display_;
};

TEST_F(Gamma, FadeGammaBlendsTheNativeRampWithAColour) {
  const GammaRamp native = NativeRamp();
  GammaRamp halved{}, redHalf{};
  // At level 0.5 the colour adds half of 65536 to its channel: the last red entry is 51001 / 2 =
  // 25500, plus 32768 = 58268. Green and blue get nothing from red and are merely halved.
  for (size_t i = 0; i < native.size(); ++i) {
    halved[i] = native[i] / 2;
    redHalf[i] = i < 256 ? static_cast<WORD>(std::min(65535, native[i] / 2 + 32768)) : halved[i];
  }
  struct Case {
    int32_t intensity, color;
    GammaRamp ramp;
    int32_t shownIntensity, shownColor;
  };
  // Intensities are held to 0 to 1000, so -20 acts as 0 and 2500 as 1000. At full intensity the
  // colour has no share in the ramp, and GammaColor shows 0 whatever was asked for.
  const Case cases[] = {
      {1000, 0xFF0000, native, 1000, 0},
      {0, 0xFFFFFF, Filled(65535, 65535, 65535), 0, 0xFFFFFF},
      {0, 0, Filled(0, 0, 0), 0, 0},
      {0, 0x00FF00, Filled(0, 65535, 0), 0, 0x00FF00},
      {500, 0, halved, 500, 0},
      {500, 0xFF0000, redHalf, 500, 0xFF0000},
      {-20, 0xFFFFFF, Filled(65535, 65535, 65535), 0, 0xFFFFFF},
      {2500, 0xFFFFFF, native, 1000, 0},
  };
  for (const Case& c : cases) {
    FadeGamma(c.intensity, c.color);
    EXPECT_EQ(win32test::gammaRamp(), c.ramp) << c.intensity << ", " << std::hex << c.color;
    EXPECT_EQ(Int(display_, "GammaIntensity"), c.shownIntensity) << c.intensity;
    EXPECT_EQ(Int(display_, "GammaColor"), c.shownColor) << c.intensity;
  }
  for (int32_t intensity = 0; intensity <= 1000; ++intensity) {
    FadeGamma(intensity, 0x102030);
    ASSERT_EQ(Int(display_, "GammaIntensity"), intensity);
  }
}

TEST_F(Gamma, FadesNeverCompound) {
  FadeGamma(500, 0);
  const GammaRamp once = win32test::gammaRamp();
  // Blended from the screen instead of the native ramp, a second fade to 500 would leave about a
  // quarter of the native values.
  FadeGamma(500, 0);
  EXPECT_EQ(win32test::gammaRamp(), once);
  StepClockAtYields();
  FadeGammaTo(500, 0, 1000);
  EXPECT_EQ(win32test::gammaRamp(), once);
}

TEST_F(Gamma, NoTimeSetsTheEndStateAtOnce) {
  struct Case {
    int32_t ticks;
    unsigned cursorCalls;
  };
  // 10 ticks make 10 / 1000 x 60 = 0.6 steps: none, but the cursor is hidden and shown.
  const Case cases[] = {{0, 0}, {-5, 0}, {10, 2}};
  for (const Case& c : cases) {
    FadeGamma(1000, 0);
    const unsigned before = win32test::showCursorCalls();
    const int yields = host().yieldCount();
    FadeGammaTo(0, 0x00FF00, c.ticks);
    EXPECT_EQ(win32test::gammaRamp(), Filled(0, 65535, 0)) << c.ticks;
    EXPECT_EQ(host().yieldCount(), yields) << c.ticks;
    EXPECT_EQ(win32test::showCursorCalls() - before, c.cursorCalls) << c.ticks;
  }
}

TEST_F(Gamma, AFadeOfASecondRunsSixtyClockStepsAndYieldsAfterEach) {
  std::vector<int32_t> intensities;
  StepClockAtYields([&] {
    EXPECT_EQ(win32test::cursorDisplayCount(), -1) << "hidden while fading";
    intensities.push_back(Int(display_, "GammaIntensity"));
  });
  const DWORD start = GetTickCount();
  const unsigned writes = win32test::gammaRampWrites();
  FadeGammaTo(0, 0xFFFFFF, 1000);
  EXPECT_EQ(GetTickCount() - start, 60u * 16);
  ASSERT_EQ(intensities.size(), 60u);
  for (size_t k = 0; k < intensities.size(); ++k) {
    // Step k shows (1 - k / 60) x 1000 cut to a whole number: 1000, 983, and so on down to 16 at k
    // = 59. The steps stop short of 0, so the end state needs a write of its own.
    EXPECT_EQ(intensities[k], static_cast<int32_t>((1.0 - k / 60.0) * 1000.0)) << "step " << k;
  }
  EXPECT_EQ(win32test::gammaRampWrites() - writes, 61u) << "60 steps and the end state";
  EXPECT_EQ(win32test::gammaRamp(), Filled(65535, 65535, 65535));
  EXPECT_EQ(Int(display_, "GammaIntensity"), 0);
}

TEST_F(Gamma, ASecondFadeStartsWhereTheFirstEnded) {
  std::vector<std::pair<int32_t, int32_t>> steps;  // intensity and colour at each yield
  StepClockAtYields([&] { steps.emplace_back(Int(display_, "GammaIntensity"), Int(display_, "GammaColor")); });
  FadeGammaTo(0, 0xFF0000, 1000);
  // The hook recorded the first fade too; once cleared, the list holds just the second one's 500 /
  // 1000 x 60 = 30 steps.
  steps.clear();
  const GammaRamp red = win32test::gammaRamp();
  FadeGammaTo(1000, 0x0000FF, 500);
  ASSERT_EQ(steps.size(), 30u);
  EXPECT_EQ(steps[0], std::make_pair(0, 0xFF0000)) << "the first step is where the first fade ended";
  // Half way: level 0.5, each channel half way from red to blue.
  EXPECT_EQ(steps[15], std::make_pair(500, 0x7F007F));
  EXPECT_EQ(red, Filled(65535, 0, 0));
  EXPECT_EQ(win32test::gammaRamp(), NativeRamp());
  EXPECT_EQ(Int(display_, "GammaColor"), 0);
}

TEST_F(Gamma, AFadeGoesOnAcrossTheWrapOfTheTickCounter) {
  // Ten steps bring the clock to 0xFFFFFFFF and the eleventh wraps it to 15. A fade that compared
  // absolute times instead of differences could stall or end early there.
  win32test::useVirtualClock(0xFFFFFFFF - 10 * 16);
  StepClockAtYields();
  const int yields = host().yieldCount();
  FadeGammaTo(0, 0, 1000);
  EXPECT_EQ(host().yieldCount() - yields, 60);
  EXPECT_EQ(win32test::gammaRamp(), Filled(0, 0, 0));
}

TEST_F(Gamma, DroppingADimmedDisplayFadesItBack) {
  struct Case {
    int32_t intensity;
    int yields;  // (1 - level) x 60 steps
  };
  const Case cases[] = {{0, 60}, {750, 15}, {1000, 0}};
  StepClockAtYields();
  for (const Case& c : cases) {
    ObjectRef display = Display();
    Call(display, "FadeGamma", {c.intensity, int32_t(0x0000FF)});
    // Drops the fixture's reference, which in the first pass is to the same display, so that the
    // reset below releases the last one and starts the fade back. At 750 that takes (1 - 0.75) x
    // 60 = 15 steps.
    display_.reset();
    const int yields = host().yieldCount();
    display.reset();
    EXPECT_EQ(host().yieldCount() - yields, c.yields) << c.intensity;
    EXPECT_EQ(win32test::gammaRamp(), NativeRamp()) << c.intensity;
    EXPECT_EQ(host().liveObjects(), 0u);
  }
}

TEST_F(Gamma, AProgramDroppingItsDisplayDuringAFadeLetsTheFadeFinish) {
  Value display(std::move(display_));  // the program's only reference, given up at a yield
  // The first yield gives the reference up, and the call in progress must keep the display alive
  // until it returns. The fade and the fade back take 60 yields each.
  StepClockAtYields([&display] { display = Value::nil(); });
  host().call(display, "FadeGammaTo", {int32_t(0), int32_t(0), int32_t(1000)});
  EXPECT_EQ(host().yieldCount(), 120) << "the fade, then the fade back as the display goes";
  EXPECT_EQ(win32test::gammaRamp(), NativeRamp());
  EXPECT_EQ(host().liveObjects(), 0u);
}

TEST_F(Gamma, AFailedRampWriteIsIgnoredAndTheFieldsFollowAsIfItHadGoneThrough) {
  win32test::failCall("SetDeviceGammaRamp", 1);
  FadeGamma(500, 0x0000FF);
  EXPECT_EQ(win32test::gammaRamp(), NativeRamp()) << "the screen kept its ramp";
  EXPECT_EQ(Int(display_, "GammaIntensity"), 500);
  EXPECT_EQ(Int(display_, "GammaColor"), 0x0000FF);
  // A fade starts from the level and colour the failed write left in the fields.
  std::vector<std::pair<int32_t, int32_t>> steps;
  StepClockAtYields([&] { steps.emplace_back(Int(display_, "GammaIntensity"), Int(display_, "GammaColor")); });
  FadeGammaTo(1000, 0, 500);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0], std::make_pair(500, 0x0000FF));
  EXPECT_EQ(win32test::gammaRamp(), NativeRamp());
}

TEST_F(Gamma, NativeGammaReadsTheScreenAsItIsNow) {
  FadeGamma(500, 0);
  Value block = Call(display_, "NativeGamma");
  ASSERT_FALSE(block.isNil());
  ASSERT_EQ(host().memoryBlockSize(block.object()), 3072);
  const GammaRamp now = win32test::gammaRamp();
  const uint8_t* bytes = host().memoryBlockBytes(block.object());
  for (size_t i = 0; i < now.size(); ++i) {
    float entry;
    std::memcpy(&entry, bytes + 4 * i, 4);
    // Equality holds exactly: a 16-bit value fits a float's 24-bit significand, and dividing by
    // 65536 changes the exponent alone.
    ASSERT_EQ(entry, now[i] / 65536.0f) << i;
  }
  // Written back, it leaves the screen as it was.
  host().set(display_, "NativeGamma", block);
  EXPECT_EQ(win32test::gammaRamp(), now);
  EXPECT_EQ(Int(display_, "GammaIntensity"), 500) << "writing a ramp leaves the gamma fields alone";
}

TEST_F(Gamma, NativeGammaSetterWritesSoundValuesOnly) {
  struct Case {
    const char* what;
    float entry;
    WORD written;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Entries scale by 65536, so 1.0 gives 65536, one more than a WORD holds, and is capped.
  // Converting an out-of-range float or a NaN to an integer is undefined in C++, so values must be
  // bounded first; NaN fails every ordered comparison and has to end up as 0.
  const Case cases[] = {
      {"a half", 0.5f, 32768},          {"full", 1.0f, 65535},      {"beyond full", 7.5f, 65535},
      {"huge", 3e38f, 65535},           {"negative", -0.25f, 0},    {"hugely negative", -3e38f, 0},
      {"not a number", nan, 0},         {"just below full", 65535.5f / 65536.0f, 65535},
  };
  for (const Case& c : cases) {
    ObjectRef block = host().memoryBlock(3072);
    uint8_t* bytes = host().memoryBlockBytes(block);
    for (int i = 0; i < 768; ++i) std::memcpy(bytes + 4 * i, &c.entry, 4);
    host().set(display_, "NativeGamma", block);
    EXPECT_EQ(win32test::gammaRamp(), Filled(c.written, c.written, c.written)) << c.what;
  }
}

TEST_F(Gamma, NativeGammaSetterLeavesTheRampFadesBlendFrom) {
  ObjectRef block = host().memoryBlock(3072);
  const float half = 0.5f;
  for (int i = 0; i < 768; ++i) std::memcpy(host().memoryBlockBytes(block) + 4 * i, &half, 4);
  host().set(display_, "NativeGamma", block);
  ASSERT_EQ(win32test::gammaRamp(), Filled(32768, 32768, 32768));
  EXPECT_EQ(Int(display_, "GammaIntensity"), 1000);
  FadeGamma(1000, 0);
  EXPECT_EQ(win32test::gammaRamp(), NativeRamp()) << "the ramp read when the display was made";
}

// A host that cannot tell a block's size: the block is taken to hold a whole ramp, as
// the program means it to.
TEST_F(Gamma, NativeGammaSetterTakesABlockOfUnknownSizeAsAWholeRamp) {
  display_.reset();
  Restart(5.9, [](rbhost::Host& h) { h.removeEntry("memoryBlockGetSize"); });
  win32test::setGammaRamp(NativeRamp());
  display_ = Display();
  ObjectRef block = host().memoryBlock(3072);
  const float quarter = 0.25f;
  for (int i = 0; i < 768; ++i) std::memcpy(host().memoryBlockBytes(block) + 4 * i, &quarter, 4);
  host().set(display_, "NativeGamma", block);
  EXPECT_EQ(win32test::gammaRamp(), Filled(16384, 16384, 16384));
}

TEST_F(Gamma, NativeGammaSetterIgnoresWhatIsNoRamp) {
  const unsigned writes = win32test::gammaRampWrites();
  host().set(display_, "NativeGamma", Value::nil());
  // One byte short of 768 floats of 4 bytes.
  host().set(display_, "NativeGamma", host().memoryBlock(3071));
  host().set(display_, "NativeGamma", host().memoryBlock(0));
  EXPECT_EQ(win32test::gammaRampWrites(), writes);
  host().set(display_, "NativeGamma", host().memoryBlock(4000));  // longer: its first 3072 bytes
  EXPECT_EQ(win32test::gammaRamp(), Filled(0, 0, 0));
}

TEST_F(Gamma, WithoutASystemRampTheGetterAnswersNilAndFadesBlendTheLinearRamp) {
  display_.reset();
  win32test::failCall("GetDeviceGammaRamp", 1);
  display_ = Display();
  win32test::failCall("GetDeviceGammaRamp", 1);
  EXPECT_TRUE(Call(display_, "NativeGamma").isNil());
  FadeGamma(1000, 0);
  EXPECT_EQ(win32test::gammaRamp(), win32test::linearGammaRamp());

  host().failEntry("newMemoryBlock");
  EXPECT_TRUE(Call(display_, "NativeGamma").isNil());
  host().failEntry("memoryBlockGetPtr");
  EXPECT_TRUE(Call(display_, "NativeGamma").isNil());
}

}  // namespace
