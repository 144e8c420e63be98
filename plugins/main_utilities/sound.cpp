// The master volume and mute: the speakers' volume and mute controls of mixer 0, opened
// and closed again by every call.
#include <windows.h>
#include <mmsystem.h>

#include <cmath>
#include <cstring>

#include "system_utilities.h"

namespace {

constexpr double kFullVolume = 65535.0;

enum class Access { Read, Write };

// Mixer 0 while it is open.
class OpenMixer {
 public:
  OpenMixer() {
    if (mixerOpen(&mixer_, 0, 0, 0, 0) != MMSYSERR_NOERROR) mixer_ = nullptr;
  }
  ~OpenMixer() {
    if (mixer_ != nullptr) mixerClose(mixer_);
  }
  OpenMixer(const OpenMixer&) = delete;
  OpenMixer& operator=(const OpenMixer&) = delete;

  explicit operator bool() const { return mixer_ != nullptr; }
  HMIXEROBJ object() const { return reinterpret_cast<HMIXEROBJ>(mixer_); }

 private:
  HMIXER mixer_ = nullptr;
};

// Reads or writes the value of the speakers' control of `type`, one value for every
// channel; false when a step fails, and the steps after it are skipped.
bool AccessSpeakerControl(DWORD type, Access access, DWORD& value) {
  OpenMixer mixer;
  if (!mixer) return false;

  MIXERLINEA line;
  std::memset(&line, 0, sizeof line);
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
  if (mixerGetLineInfoA(mixer.object(), &line, MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR) return false;

  MIXERCONTROLA control;
  std::memset(&control, 0, sizeof control);
  MIXERLINECONTROLSA controls;
  std::memset(&controls, 0, sizeof controls);
  controls.cbStruct = sizeof controls;
  controls.dwLineID = line.dwLineID;
  controls.dwControlType = type;
  controls.cControls = 1;
  controls.cbmxctrl = sizeof control;
  controls.pamxctrl = &control;
  if (mixerGetLineControlsA(mixer.object(), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR) {
    return false;
  }

  MIXERCONTROLDETAILS_UNSIGNED detail;
  detail.dwValue = value;
  MIXERCONTROLDETAILS details;
  std::memset(&details, 0, sizeof details);
  details.cbStruct = sizeof details;
  details.dwControlID = control.dwControlID;
  details.cChannels = 1;
  details.cbDetails = sizeof detail;
  details.paDetails = &detail;
  const MMRESULT result = access == Access::Read ? mixerGetControlDetailsA(mixer.object(), &details, 0)
                                                 : mixerSetControlDetails(mixer.object(), &details, 0);
  if (result != MMSYSERR_NOERROR) return false;
  value = detail.dwValue;
  return true;
}

}  // namespace

// A fraction outside 0.0 to 1.0 sets the nearest of the two; NaN changes nothing.
void SetSoundVolume(double fraction) {
  if (std::isnan(fraction)) return;
  const double held = fraction < 0.0 ? 0.0 : fraction > 1.0 ? 1.0 : fraction;
  DWORD value = static_cast<DWORD>(held * kFullVolume);
  AccessSpeakerControl(MIXERCONTROL_CONTROLTYPE_VOLUME, Access::Write, value);
}

double GetSoundVolume() {
  DWORD value = 0;
  if (!AccessSpeakerControl(MIXERCONTROL_CONTROLTYPE_VOLUME, Access::Read, value)) return 0.0;
  return value / kFullVolume;
}

void SetSoundMute(RBBoolean mute) {
  DWORD value = mute ? 1 : 0;
  AccessSpeakerControl(MIXERCONTROL_CONTROLTYPE_MUTE, Access::Write, value);
}

RBBoolean GetSoundMute() {
  DWORD value = 0;
  return AccessSpeakerControl(MIXERCONTROL_CONTROLTYPE_MUTE, Access::Read, value) && value == 1;
}
