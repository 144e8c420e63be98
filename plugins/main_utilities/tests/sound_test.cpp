// The master volume and mute through the simulated mixer: the values written and read,
// fractions outside 0 to 1, a machine without a mixer, and each step of the mixer failing;
// the mixer is closed again every time.
#include <win32_test_machine.h>

#include <cmath>
#include <limits>
#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

// The check in TearDown makes every test of this fixture a test of closing the mixer as well,
// including those that make a mixer call fail.
class SoundTest : public MainUtilitiesTest {
 protected:
  void TearDown() override {
    // Counted before the base class tears down, while the simulated machine is still as the test
    // left it.
    EXPECT_EQ(win32test::openMixers(), 0u) << "a mixer left open";
    MainUtilitiesTest::TearDown();
  }
};

// Cases that must leave the volume alone compare with this. It differs from every value the
// fractions below are turned into, so an unwanted write would show.
constexpr DWORD kStartVolume = 0xC000;  // the simulated speakers' own

// A fraction is multiplied by 65535 and the rest cut off, not rounded: 0.5 gives 32767.5 and so
// 32767, 0.25 gives 16383.75 and so 16383.
TEST_F(SoundTest, VolumeFractionsBecomeMixerValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double fraction;
    DWORD value;
  } cases[] = {
      {0.5, 32767},  {1.0, 65535},  {0.0, 0},    {0.25, 16383}, {1e-9, 0},
      // Outside 0 to 1: the nearest end. NaN changes nothing.
      {-0.5, 0},     {1.5, 65535},  {-1e300, 0}, {1e300, 65535}, {nan, kStartVolume},
  };
  for (const auto& c : cases) {
    // Set again for each case, so that the NaN row has a known value to find unchanged and no row
    // can pass on what the row before it wrote.
    win32test::setSpeakerVolume(kStartVolume, kStartVolume);
    Global("SetSoundVolumeKZV", {c.fraction});
    EXPECT_EQ(win32test::speakerVolume(), (std::array<DWORD, 2>{c.value, c.value})) << c.fraction;
  }
}

// With channels at 0x4000 and 0x8000 the answer is 32768 / 65535, the larger of the two and not
// their average.
TEST_F(SoundTest, TheVolumeReadIsTheLouderChannelOverFull) {
  win32test::setSpeakerVolume(0x4000, 0x8000);
  EXPECT_DOUBLE_EQ(Global("GetSoundVolumeKZV").number(), 0x8000 / 65535.0);
  // The louder channel is now the first one, so the answer cannot simply come from the last
  // channel read.
  win32test::setSpeakerVolume(65535, 0);
  EXPECT_DOUBLE_EQ(Global("GetSoundVolumeKZV").number(), 1.0);
  // A volume does not come back exactly as set: 0.5 is stored as 32767 and read as about 0.49999.
  Global("SetSoundVolumeKZV", {0.5});
  EXPECT_DOUBLE_EQ(Global("GetSoundVolumeKZV").number(), 32767 / 65535.0);
  EXPECT_EQ(win32test::recordingVolume(), 0x8000u) << "only the speakers' volume is the master volume";
}

// Each change is checked twice, at the simulated speakers and through the plugin's own reading, so
// two mistakes that cancel out would still be seen.
TEST_F(SoundTest, MuteOnAndOff) {
  EXPECT_FALSE(Global("GetSoundMuteKZV").boolean());
  Global("SetSoundMuteKZV", {true});
  EXPECT_TRUE(win32test::speakerMuted());
  EXPECT_TRUE(Global("GetSoundMuteKZV").boolean());
  Global("SetSoundMuteKZV", {false});
  EXPECT_FALSE(win32test::speakerMuted());
  EXPECT_FALSE(Global("GetSoundMuteKZV").boolean());
}

// The answers without a mixer, 0.0 and False, are the same as for a silent machine that is not
// muted; a caller cannot tell them apart. Setting is ignored.
TEST_F(SoundTest, WithoutAMixerNothingIsReadOrChanged) {
  win32test::setMixerPresent(false);
  EXPECT_EQ(Global("GetSoundVolumeKZV").number(), 0.0);
  EXPECT_FALSE(Global("GetSoundMuteKZV").boolean());
  Global("SetSoundVolumeKZV", {0.1});
  Global("SetSoundMuteKZV", {true});
  EXPECT_EQ(win32test::speakerVolume()[0], kStartVolume);
  EXPECT_FALSE(win32test::speakerMuted());
}

TEST_F(SoundTest, AFailedStepSkipsTheRestAndClosesTheMixer) {
  const char* const steps[] = {"mixerOpen", "mixerGetLineInfoA", "mixerGetLineControlsA", "mixerGetControlDetailsA",
                               "mixerSetControlDetails"};
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    const bool readStep = std::string(step) != "mixerSetControlDetails";
    const bool writeStep = std::string(step) != "mixerGetControlDetailsA";
    win32test::setSpeakerVolume(0x1000, 0x1000);
    win32test::setSpeakerMuted(true);
    if (readStep) {
      win32test::failCall(step, 1);
      EXPECT_EQ(Global("GetSoundVolumeKZV").number(), 0.0);
      win32test::failCall(step, 1);
      EXPECT_FALSE(Global("GetSoundMuteKZV").boolean());
    }
    if (writeStep) {
      win32test::failCall(step, 1);
      Global("SetSoundVolumeKZV", {0.25});
      win32test::failCall(step, 1);
      Global("SetSoundMuteKZV", {false});
    }
    EXPECT_EQ(win32test::openMixers(), 0u);
    EXPECT_EQ(win32test::speakerVolume()[0], 0x1000u);
    EXPECT_TRUE(win32test::speakerMuted());
  }
}

}  // namespace
}  // namespace kzvmain
