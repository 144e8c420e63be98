// The test controls on Linux: the Win32 substitute's own.
#include <win32_test_control.h>
#include <win32_test_sockets.h>
#include <win32_test_windows.h>

#include "rbhost/test_controls.h"

namespace rbhost {

void AnswerMessageBoxes(int button) { win32test::answerMessageBoxes(button); }

void UseVirtualClock(uint32_t stepMs) {
  win32test::useVirtualClock(0);
  win32test::setClockAutoStep(stepMs);
}

void UseHostsFile(const std::string& path) { win32test::useHostsFile(path); }

}  // namespace rbhost
