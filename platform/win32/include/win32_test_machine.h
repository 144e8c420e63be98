// Control of the substitute's machine-wide parts for tests: the moment the time zone
// answers for, the simulated mixer and the keyboard. win32test::reset() brings back the
// defaults below. Plug-in code never includes this header.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "win32/types.h"
#include "win32_test_control.h"

namespace win32test {

// GetTimeZoneInformation answers for this moment (seconds since 1970, UTC) instead of now:
// whether standard or daylight time is in effect, and the yearly changes of its year. The
// zone itself is the real one (TZ, else the system's).
WIN32_TEST_API void setTimeZoneMoment(long long secondsSince1970);
WIN32_TEST_API void useCurrentMoment();

// The mixer. By default the machine has one mixer device with two destination lines: the
// speakers (line 0, two channels, a volume control from 0 to 65535 and a mute control)
// and the recording line (line 1, a volume control of its own). The speakers start at
// volume 0xC000 on both channels, not muted; the recording volume at 0x8000.
WIN32_TEST_API void setMixerPresent(bool present);  // false: a machine without a mixer device
WIN32_TEST_API std::array<DWORD, 2> speakerVolume();  // left, right
WIN32_TEST_API void setSpeakerVolume(DWORD left, DWORD right);
WIN32_TEST_API bool speakerMuted();
WIN32_TEST_API void setSpeakerMuted(bool muted);
WIN32_TEST_API DWORD recordingVolume();
// Mixers opened by mixerOpen and not yet closed.
WIN32_TEST_API std::size_t openMixers();
// Failures of the mixer's calls: mixerOpen, mixerGetLineInfoA, mixerGetLineControlsA,
// mixerGetControlDetailsA and mixerSetControlDetails (mixerClose never fails; another name
// throws std::invalid_argument). A failed
// call answers `result` (0: MMSYSERR_ERROR) and changes nothing.
WIN32_TEST_API void failMixerCall(const std::string& function, unsigned n, UINT result = 0);  // its n-th call from now
WIN32_TEST_API void failAnyMixerCall(unsigned n, UINT result = 0);  // the n-th failable call from now; 0 cancels
WIN32_TEST_API unsigned mixerCallsSinceFailAny();
WIN32_TEST_API bool anyMixerCallFailed();

// The keyboard: the US layout ("00000409"). A key a test holds down reads as down to
// GetAsyncKeyState until it is released; reset() releases every key.
WIN32_TEST_API void holdKey(int virtualKey);
WIN32_TEST_API void releaseKey(int virtualKey);

}  // namespace win32test
