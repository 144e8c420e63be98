// Control of the substitute's machine-wide parts for tests: the moment the time zone
// answers for, the simulated mixer and wave output, and the keyboard. win32test::reset() brings back the
// defaults below. Plug-in code never includes this header.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <windows.h>
#include <mmsystem.h>

#include "win32/types.h"
#include "win32_test_control.h"

namespace win32test {

// GetTimeZoneInformation answers for this moment (seconds since 1970, UTC) instead of now:
// whether standard or daylight time is in effect, and the yearly changes of its year. The
// zone itself is the real one (TZ, else the system's).
void setTimeZoneMoment(long long secondsSince1970);
void useCurrentMoment();

// The mixer. By default the machine has one mixer device with two destination lines: the
// speakers (line 0, two channels, a volume control from 0 to 65535 and a mute control)
// and the recording line (line 1, a volume control of its own). The speakers start at
// volume 0xC000 on both channels, not muted; the recording volume at 0x8000.
void setMixerPresent(bool present);  // false: a machine without a mixer device
std::array<DWORD, 2> speakerVolume();  // left, right
void setSpeakerVolume(DWORD left, DWORD right);
bool speakerMuted();
void setSpeakerMuted(bool muted);
DWORD recordingVolume();
// Mixers opened by mixerOpen and not yet closed. A mixer call that fails (the points of the
// "winmm" library, win32_test_control.h) changes nothing.
std::size_t openMixers();

// Wave outputs opened by waveOutOpen and not yet closed; and what each output opened since
// the last reset played by the tick clock now (closed ones first, in the order they were
// closed, then the open ones), its format and the bytes of its blocks as they played.
std::size_t openWaveOutputs();
struct PlayedWave {
  WAVEFORMATEX format;
  std::string bytes;
};
std::vector<PlayedWave> playedWaveOutputs();

// The keyboard: the US layout ("00000409"). A key a test holds down reads as down to
// GetAsyncKeyState until it is released; reset() releases every key.
void holdKey(int virtualKey);
void releaseKey(int virtualKey);

}  // namespace win32test
