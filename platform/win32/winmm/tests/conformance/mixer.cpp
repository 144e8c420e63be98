// The audio mixer: opening mixer 0, finding the speakers' destination line and its volume
// and mute controls, and reading and writing their values. A machine without a mixer
// device skips all but the first case (the Windows build gives Wine one: ALSA's null
// device). Every value a case writes is put back.
#include <windows.h>
#include <mmsystem.h>  // after <windows.h>, as Windows' own header needs

#include "conformance.h"

namespace {

TEST(Mixer, ADeviceNumberBeyondTheDevicesOpensNothing) {
  HMIXER mixer = reinterpret_cast<HMIXER>(1);
  EXPECT_EQ(mixerOpen(&mixer, mixerGetNumDevs(), 0, 0, 0), static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
  EXPECT_EQ(mixerOpen(nullptr, 0, 0, 0, 0), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

class MixerCase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (mixerGetNumDevs() == 0) GTEST_SKIP() << "this machine has no mixer device";
    ASSERT_EQ(mixerOpen(&mixer_, 0, 0, 0, 0), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    ASSERT_NE(mixer_, nullptr);
    speakers_.cbStruct = sizeof speakers_;
    speakers_.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (mixerGetLineInfoA(object(), &speakers_, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR) {
      GTEST_SKIP() << "this mixer has no speakers";
    }
  }
  void TearDown() override {
    if (mixer_ != nullptr) {
      EXPECT_EQ(mixerClose(mixer_), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    }
  }

  HMIXEROBJ object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }

  MMRESULT ControlOfType(DWORD type, MIXERCONTROLA& control) {
    MIXERLINECONTROLSA controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = speakers_.dwLineID;
    controls.dwControlType = type;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    return mixerGetLineControlsA(object(), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE);
  }

  // One value for every channel of the control.
  MMRESULT Details(const MIXERCONTROLA& control, DWORD& value, bool write) {
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = control.dwControlID;
    details.cChannels = 1;
    details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    details.paDetails = &value;
    return write ? mixerSetControlDetails(object(), &details, MIXER_SETCONTROLDETAILSF_VALUE)
                 : mixerGetControlDetailsA(object(), &details, MIXER_GETCONTROLDETAILSF_VALUE);
  }

  // Writes each value and reads it back, then puts the first reading back.
  void ExpectRoundTrips(const MIXERCONTROLA& control, std::initializer_list<DWORD> values) {
    DWORD saved = 0;
    ASSERT_EQ(Details(control, saved, false), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    for (DWORD value : values) {
      DWORD written = value, read = ~value;
      EXPECT_EQ(Details(control, written, true), static_cast<MMRESULT>(MMSYSERR_NOERROR)) << value;
      EXPECT_EQ(Details(control, read, false), static_cast<MMRESULT>(MMSYSERR_NOERROR)) << value;
      EXPECT_EQ(read, value);
    }
    EXPECT_EQ(Details(control, saved, true), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  }

  HMIXER mixer_ = nullptr;
  MIXERLINEA speakers_{};
};

TEST_F(MixerCase, TheSpeakersAreADestinationLine) {
  EXPECT_EQ(speakers_.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
  EXPECT_EQ(speakers_.fdwLine & MIXERLINE_LINEF_SOURCE, 0u);
  EXPECT_GE(speakers_.cChannels, 1u);
  EXPECT_GE(speakers_.cControls, 1u);

  // The same line by its destination number and by its ID, through the handle named as
  // one, and through the device number.
  MIXERLINEA line{};
  line.cbStruct = sizeof line;
  line.dwDestination = speakers_.dwDestination;
  EXPECT_EQ(mixerGetLineInfoA(object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION),
            static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_EQ(line.dwLineID, speakers_.dwLineID);
  MIXERLINEA byId{};
  byId.cbStruct = sizeof byId;
  byId.dwLineID = speakers_.dwLineID;
  EXPECT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(0), &byId, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_LINEID),
            static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_EQ(byId.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);

  // A record of the wrong size is refused.
  MIXERLINEA small = speakers_;
  small.cbStruct = sizeof small - 4;
  EXPECT_EQ(mixerGetLineInfoA(object(), &small, MIXER_GETLINEINFOF_COMPONENTTYPE),
            static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST_F(MixerCase, VolumeFromNoneToFull) {
  MIXERCONTROLA volume{};
  ASSERT_EQ(ControlOfType(MIXERCONTROL_CONTROLTYPE_VOLUME, volume), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_EQ(volume.cbStruct, sizeof volume);
  EXPECT_EQ(volume.dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME);
  EXPECT_EQ(volume.Bounds.dwMinimum, 0u);
  EXPECT_EQ(volume.Bounds.dwMaximum, 0xFFFFu);
  ExpectRoundTrips(volume, {0, 0xFFFF});
}

TEST_F(MixerCase, MuteOnAndOff) {
  MIXERCONTROLA mute{};
  ASSERT_EQ(ControlOfType(MIXERCONTROL_CONTROLTYPE_MUTE, mute), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_EQ(mute.dwControlType, MIXERCONTROL_CONTROLTYPE_MUTE);
  ExpectRoundTrips(mute, {1, 0});
}

// Windows refuses a closed mixer's handle with MMSYSERR_INVALHANDLE, in mixerClose and in
// mixerGetLineInfoA; Wine answers MMSYSERR_NOERROR to both.
TEST_F(MixerCase, LINUX_ONLY(AClosedMixerIsNoMixer)) {
  ASSERT_EQ(mixerClose(mixer_), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  EXPECT_EQ(mixerClose(mixer_), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
  MIXERLINEA line = speakers_;
  EXPECT_EQ(mixerGetLineInfoA(object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
            static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
  mixer_ = nullptr;
}

}  // namespace
