#include "winmm/mixer_device.h"

#include <win32_seam/machine.h>

namespace win32::winmm {

// Destination lines take IDs 0xFFFF0000 + their index, as Windows numbers them.
const std::array<LineSpec, kLineCount> kLines = {{
    {0xFFFF0000, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERLINE_TARGETTYPE_WAVEOUT, 2, "Speakers", "Speakers"},
    {0xFFFF0001, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, MIXERLINE_TARGETTYPE_WAVEIN, 1, "Recording", "Recording Control"},
}};

// The second field is an index into kLines, not a line ID. The first is the control's ID, which is
// also its key in MixerDevice::values and must agree with the constants below.
const std::array<ControlSpec, kControlCount> kControls = {{
    {1, 0, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, 0xFFFF, 0xFFFF, "Volume", "Master Volume"},
    {2, 0, MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, 0, "Mute", "Master Mute"},
    {3, 1, MIXERCONTROL_CONTROLTYPE_VOLUME, MIXERCONTROL_CONTROLF_UNIFORM, 0, 0xFFFF, 0xFFFF, "Volume",
     "Recording Volume"},
}};

// Speaker volume keeps 2 values, mute and recording volume 1 each. Values are stored in pairs, so
// a line with more than two channels would need larger storage.
DWORD valueCount(const ControlSpec& control) {
  return (control.flags & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : kLines[control.line].channels;
}

namespace {

// Far above any device number, so checkMixerObject cannot take an open handle for one.
constexpr std::uintptr_t kFirstHandle = 0x00C40000;

constexpr DWORD kSpeakerVolume = 1;
constexpr DWORD kSpeakerMute = 2;
constexpr DWORD kRecordingVolume = 3;

}  // namespace

// nextHandle is set here and not in reset(), so numbering carries on across resets.
MixerDevice::MixerDevice() : nextHandle(kFirstHandle) { reset(); }

void MixerDevice::reset() {
  present = true;
  values[kSpeakerVolume] = {0xC000, 0xC000};
  values[kSpeakerMute] = {0, 0};
  values[kRecordingVolume] = {0x8000, 0};
}

const SharedState<MixerDevice> mixerDevice([](MixerDevice& device) { device.reset(); });

}  // namespace win32::winmm

namespace win32::seam {

using win32::winmm::MixerDevice;
using win32::winmm::mixerDevice;

void setMixerPresent(bool present) {
  mixerDevice.lock()->present = present;
}

std::array<DWORD, 2> speakerVolume() {
  return mixerDevice.lock()->values[win32::winmm::kSpeakerVolume];
}

void setSpeakerVolume(DWORD left, DWORD right) {
  mixerDevice.lock()->values[win32::winmm::kSpeakerVolume] = {left, right};
}

bool speakerMuted() {
  return mixerDevice.lock()->values[win32::winmm::kSpeakerMute][0] != 0;
}

void setSpeakerMuted(bool muted) {
  mixerDevice.lock()->values[win32::winmm::kSpeakerMute] = {muted ? 1ul : 0ul, 0};
}

DWORD recordingVolume() {
  return mixerDevice.lock()->values[win32::winmm::kRecordingVolume][0];
}

std::size_t openMixers() {
  return mixerDevice.lock()->openMixers.size();
}

}  // namespace win32::seam
