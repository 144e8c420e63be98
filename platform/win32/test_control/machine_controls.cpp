// The controls of the machine-wide devices: the time zone's moment, the mixer and the
// keyboard.
#include <win32_test_machine.h>

#include <win32_seam/machine.h>

namespace win32test {

void setTimeZoneMoment(long long secondsSince1970) { win32::seam::setTimeZoneMoment(secondsSince1970); }
void useCurrentMoment() { win32::seam::useCurrentMoment(); }

void setMixerPresent(bool present) { win32::seam::setMixerPresent(present); }
std::array<DWORD, 2> speakerVolume() { return win32::seam::speakerVolume(); }
void setSpeakerVolume(DWORD left, DWORD right) { win32::seam::setSpeakerVolume(left, right); }
bool speakerMuted() { return win32::seam::speakerMuted(); }
void setSpeakerMuted(bool muted) { win32::seam::setSpeakerMuted(muted); }
DWORD recordingVolume() { return win32::seam::recordingVolume(); }
std::size_t openMixers() { return win32::seam::openMixers(); }
std::size_t openWaveOutputs() { return win32::seam::openWaveOutputs(); }

std::vector<PlayedWave> playedWaveOutputs() {
  std::vector<PlayedWave> played;
  for (auto& [format, bytes] : win32::seam::playedWaveOutputs()) played.push_back({format, std::move(bytes)});
  return played;
}

void holdKey(int virtualKey) { win32::seam::holdKey(virtualKey); }
void releaseKey(int virtualKey) { win32::seam::releaseKey(virtualKey); }

}  // namespace win32test
