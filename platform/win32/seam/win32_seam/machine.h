// The seam's part of the machine-wide devices: the time zone's moment, the mixer, the wave
// output and the keyboard.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <mmsystem.h>

#include "win32/types.h"
#include "win32_seam/seam.h"

namespace win32::seam {

WIN32_SEAM void setTimeZoneMoment(long long secondsSince1970);
WIN32_SEAM void useCurrentMoment();

WIN32_SEAM void setMixerPresent(bool present);
WIN32_SEAM std::array<DWORD, 2> speakerVolume();
WIN32_SEAM void setSpeakerVolume(DWORD left, DWORD right);
WIN32_SEAM bool speakerMuted();
WIN32_SEAM void setSpeakerMuted(bool muted);
WIN32_SEAM DWORD recordingVolume();
WIN32_SEAM std::size_t openMixers();
WIN32_SEAM std::size_t openWaveOutputs();
WIN32_SEAM std::vector<std::pair<WAVEFORMATEX, std::string>> playedWaveOutputs();

WIN32_SEAM void holdKey(int virtualKey);
WIN32_SEAM void releaseKey(int virtualKey);

}  // namespace win32::seam
