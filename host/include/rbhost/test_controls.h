// Controls a script or the command line has over the machine the host runs on, as tests
// use them: the button message boxes are closed with, the tick clock and the hosts file
// look-ups read. On Linux they set the Win32 substitute's test controls
// (test_controls_linux.cpp); on Windows a real message box is closed by pressing its
// button, and there is neither a virtual clock nor another hosts file
// (test_controls_windows.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace rbhost {

// The button (IDOK 1, IDCANCEL 2, ... IDNO 7) the next message boxes are closed with; a
// box without that button, and every box while it is 0, is closed with its default button.
void AnswerMessageBoxes(int button);

// Runs the tick clock virtually from 0, moving `stepMs` milliseconds at each reading (with
// 0 only Sleep moves it). Throws HostError where the host has no virtual clock.
void UseVirtualClock(uint32_t stepMs);

// Host look-ups read the hosts file at `path` in place of the system's. Throws HostError
// where the host cannot point them elsewhere.
void UseHostsFile(const std::string& path);

}  // namespace rbhost
