// The simulated mixer through its test controls: the speakers' and recording lines'
// values as the API reads and writes them, a machine without a mixer, failures of each
// call, and the count of open mixers.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include <win32_test_machine.h>

#include "test_support.h"

namespace {

class Mixer : public Win32Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(win32test::openMixers(), 0u) << "mixers left open";
    Win32Test::TearDown();
  }

  static HMIXEROBJ Device0() { return reinterpret_cast<HMIXEROBJ>(0); }

  static MIXERLINEA LineOfType(DWORD componentType) {
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = componentType;
    EXPECT_EQ(mixerGetLineInfoA(Device0(), &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
    return line;
  }

  static MIXERCONTROLA ControlOfType(const MIXERLINEA& line, DWORD type) {
    MIXERCONTROLA control{};
    MIXERLINECONTROLSA controls{sizeof controls, line.dwLineID, {type}, 1, sizeof control, &control};
    EXPECT_EQ(mixerGetLineControlsA(Device0(), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_NOERROR);
    return control;
  }

  static MMRESULT Values(const MIXERCONTROLA& control, std::vector<DWORD>& values, bool write) {
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = control.dwControlID;
    details.cChannels = static_cast<DWORD>(values.size());
    details.cbDetails = sizeof(DWORD);
    details.paDetails = values.data();
    return write ? mixerSetControlDetails(Device0(), &details, 0) : mixerGetControlDetailsA(Device0(), &details, 0);
  }

  MIXERLINEA speakers_ = LineOfType(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
  MIXERCONTROLA volume_ = ControlOfType(speakers_, MIXERCONTROL_CONTROLTYPE_VOLUME);
  MIXERCONTROLA mute_ = ControlOfType(speakers_, MIXERCONTROL_CONTROLTYPE_MUTE);
};

TEST_F(Mixer, TheSpeakersKeepAVolumePerChannel) {
  EXPECT_EQ(speakers_.cChannels, 2u);
  win32test::setSpeakerVolume(0x1000, 0x3000);
  std::vector<DWORD> both(2), one(1);
  ASSERT_EQ(Values(volume_, both, false), MMSYSERR_NOERROR);
  EXPECT_EQ(both, (std::vector<DWORD>{0x1000, 0x3000}));
  // Read as one channel: the louder; written as one: both channels.
  ASSERT_EQ(Values(volume_, one, false), MMSYSERR_NOERROR);
  EXPECT_EQ(one[0], 0x3000u);
  one[0] = 32767;
  ASSERT_EQ(Values(volume_, one, true), MMSYSERR_NOERROR);
  EXPECT_EQ(win32test::speakerVolume(), (std::array<DWORD, 2>{32767, 32767}));
  // Beyond the bounds: the nearest bound.
  both = {0x10000, 0xFFFFFFFF};
  ASSERT_EQ(Values(volume_, both, true), MMSYSERR_NOERROR);
  EXPECT_EQ(win32test::speakerVolume(), (std::array<DWORD, 2>{0xFFFF, 0xFFFF}));
  // Three channels of a two-channel line, no buffer, a short buffer: refused.
  std::vector<DWORD> three(3);
  EXPECT_EQ(Values(volume_, three, false), MMSYSERR_INVALPARAM);
  MIXERCONTROLDETAILS details{sizeof details, volume_.dwControlID, 1, {0}, sizeof(DWORD), nullptr};
  EXPECT_EQ(mixerGetControlDetailsA(Device0(), &details, 0), MMSYSERR_INVALPARAM);
  details.paDetails = one.data();
  details.cbDetails = 2;
  EXPECT_EQ(mixerGetControlDetailsA(Device0(), &details, 0), MMSYSERR_INVALPARAM);
}

TEST_F(Mixer, MuteIsOneValueForTheLine) {
  std::vector<DWORD> value{1};
  ASSERT_EQ(Values(mute_, value, true), MMSYSERR_NOERROR);
  EXPECT_TRUE(win32test::speakerMuted());
  win32test::setSpeakerMuted(false);
  ASSERT_EQ(Values(mute_, value, false), MMSYSERR_NOERROR);
  EXPECT_EQ(value[0], 0u);
  value[0] = 7;
  ASSERT_EQ(Values(mute_, value, true), MMSYSERR_NOERROR);
  EXPECT_TRUE(win32test::speakerMuted());
}

TEST_F(Mixer, TheRecordingLineHasItsOwnVolume) {
  const MIXERLINEA recording = LineOfType(MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
  EXPECT_NE(recording.dwLineID, speakers_.dwLineID);
  const MIXERCONTROLA volume = ControlOfType(recording, MIXERCONTROL_CONTROLTYPE_VOLUME);
  EXPECT_NE(volume.dwControlID, volume_.dwControlID);
  std::vector<DWORD> value{0x2222};
  ASSERT_EQ(Values(volume, value, true), MMSYSERR_NOERROR);
  EXPECT_EQ(win32test::recordingVolume(), 0x2222u);
  EXPECT_EQ(win32test::speakerVolume(), (std::array<DWORD, 2>{0xC000, 0xC000}));
  // It has no mute.
  MIXERCONTROLA control{};
  MIXERLINECONTROLSA controls{sizeof controls, recording.dwLineID, {MIXERCONTROL_CONTROLTYPE_MUTE}, 1, sizeof control,
                              &control};
  EXPECT_EQ(mixerGetLineControlsA(Device0(), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE), MIXERR_INVALCONTROL);
}

TEST_F(Mixer, EveryControlOfALineOrOneById) {
  MIXERCONTROLA all[2]{};
  MIXERLINECONTROLSA controls{sizeof controls, speakers_.dwLineID, {0}, 2, sizeof all[0], all};
  ASSERT_EQ(mixerGetLineControlsA(Device0(), &controls, MIXER_GETLINECONTROLSF_ALL), MMSYSERR_NOERROR);
  EXPECT_EQ(all[0].dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME);
  EXPECT_EQ(all[1].dwControlType, MIXERCONTROL_CONTROLTYPE_MUTE);
  controls.cControls = 1;
  EXPECT_EQ(mixerGetLineControlsA(Device0(), &controls, MIXER_GETLINECONTROLSF_ALL), MMSYSERR_INVALPARAM);

  MIXERCONTROLA one{};
  MIXERLINECONTROLSA byId{sizeof byId, 0, {mute_.dwControlID}, 1, sizeof one, &one};
  ASSERT_EQ(mixerGetLineControlsA(Device0(), &byId, MIXER_GETLINECONTROLSF_ONEBYID), MMSYSERR_NOERROR);
  EXPECT_EQ(one.dwControlType, MIXERCONTROL_CONTROLTYPE_MUTE);
  EXPECT_EQ(byId.dwLineID, speakers_.dwLineID);
}

TEST_F(Mixer, AMachineWithoutAMixer) {
  win32test::setMixerPresent(false);
  EXPECT_EQ(mixerGetNumDevs(), 0u);
  HMIXER mixer = nullptr;
  EXPECT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(mixer, nullptr);
  MIXERLINEA line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  EXPECT_EQ(mixerGetLineInfoA(Device0(), &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_BADDEVICEID);
}

TEST_F(Mixer, OpenMixersAreCountedUntilClosed) {
  HMIXER first = nullptr, second = nullptr;
  ASSERT_EQ(mixerOpen(&first, 0, 0, 0, 0), MMSYSERR_NOERROR);
  ASSERT_EQ(mixerOpen(&second, 0, 0, 0, 0), MMSYSERR_NOERROR);
  EXPECT_NE(first, second);
  EXPECT_EQ(win32test::openMixers(), 2u);
  // A handle works where a device number is expected, and as a handle.
  MIXERLINEA line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  EXPECT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(first), &line, MIXER_GETLINEINFOF_COMPONENTTYPE),
            MMSYSERR_NOERROR);
  EXPECT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(first), &line,
                              MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
            MMSYSERR_NOERROR);
  EXPECT_EQ(mixerGetLineInfoA(Device0(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
            MMSYSERR_INVALHANDLE);
  EXPECT_EQ(mixerClose(first), MMSYSERR_NOERROR);
  EXPECT_EQ(mixerClose(second), MMSYSERR_NOERROR);
  EXPECT_EQ(win32test::openMixers(), 0u);
}

TEST_F(Mixer, EachCallFailsWhenATestSaysSo) {
  struct Call {
    const char* name;
    std::function<MMRESULT()> run;
  };
  HMIXER mixer = nullptr;
  std::vector<DWORD> read(1), written{0x1234};
  const Call calls[] = {
      {"mixerOpen", [&] { return mixerOpen(&mixer, 0, 0, 0, 0); }},
      {"mixerGetLineInfoA",
       [&] {
         MIXERLINEA line{};
         line.cbStruct = sizeof line;
         line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
         return mixerGetLineInfoA(Device0(), &line, MIXER_GETLINEINFOF_COMPONENTTYPE);
       }},
      {"mixerGetLineControlsA",
       [&] {
         MIXERCONTROLA control{};
         MIXERLINECONTROLSA controls{sizeof controls, speakers_.dwLineID, {MIXERCONTROL_CONTROLTYPE_VOLUME}, 1,
                                     sizeof control, &control};
         return mixerGetLineControlsA(Device0(), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE);
       }},
      {"mixerGetControlDetailsA", [&] { return Values(volume_, read, false); }},
      {"mixerSetControlDetails", [&] { return Values(volume_, written, true); }},
  };
  const auto closeOpened = [&] {
    if (mixer != nullptr) {
      EXPECT_EQ(mixerClose(std::exchange(mixer, nullptr)), MMSYSERR_NOERROR);
    }
  };
  for (const Call& call : calls) {
    win32test::failCall(call.name, 2, MMSYSERR_NODRIVER);
    EXPECT_EQ(call.run(), MMSYSERR_NOERROR) << call.name;
    closeOpened();
    written[0] = 0x4321;
    EXPECT_EQ(call.run(), MMSYSERR_NODRIVER) << call.name << ", its second call";
    EXPECT_EQ(mixer, nullptr) << call.name;
    EXPECT_NE(win32test::speakerVolume()[0], 0x4321u) << call.name;
    written[0] = 0x1234;
    EXPECT_EQ(call.run(), MMSYSERR_NOERROR) << call.name << ", its third call";
    closeOpened();
  }
  EXPECT_EQ(win32test::speakerVolume(), (std::array<DWORD, 2>{0x1234, 0x1234}));
  EXPECT_THROW(win32test::failCall("mixerClose", 1), std::invalid_argument);
}

TEST_F(Mixer, TheNthCallOfAnyKindFails) {
  win32test::failAnyCall(3, {}, "winmm");
  HMIXER mixer = nullptr;
  ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_NOERROR);
  MIXERLINEA line = speakers_;
  EXPECT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer), &line, MIXER_GETLINEINFOF_COMPONENTTYPE),
            MMSYSERR_NOERROR);
  EXPECT_FALSE(win32test::callFailed());
  std::vector<DWORD> value(1);
  EXPECT_EQ(Values(volume_, value, false), MMSYSERR_ERROR);
  EXPECT_TRUE(win32test::callFailed());
  EXPECT_EQ(win32test::failableCalls(), 3u);
  EXPECT_EQ(mixerClose(mixer), MMSYSERR_NOERROR);  // never a failure point
  EXPECT_EQ(win32test::failableCalls(), 3u);
  EXPECT_EQ(Values(volume_, value, false), MMSYSERR_NOERROR);
}

}  // namespace
