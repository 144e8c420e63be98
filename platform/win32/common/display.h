// The simulated primary display, which user32 (display settings, the screen's device
// context) and gdi32 (device capabilities, the gamma ramp) both reach, as the system's
// display driver is shared by both on Windows.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <win32_display_test_control.h>

namespace win32 {

// Failures a test armed for the display's calls: per function by call number, and the
// n-th call of any of them.
class DisplayCallFailures {
 public:
  void failCall(const std::string& function, unsigned n);
  void failAnyCall(unsigned n);
  // Counts a call of `function`; true when this one must fail.
  bool fails(const std::string& function);

  unsigned callsSinceFailAny() const { return anyCalls_; }
  bool anyFailed() const { return anyFailed_; }

 private:
  std::map<std::string, unsigned> calls_;
  std::map<std::string, std::set<unsigned>> failing_;
  unsigned anyCalls_ = 0;
  unsigned failingAnyCall_ = 0;
  bool anyFailed_ = false;
};

struct Display {
  std::mutex mutex;
  std::vector<win32test::DisplayMode> modes;
  std::size_t current = 0;
  std::size_t registry = 0;
  std::vector<win32test::DisplayChange> changes;
  DisplayCallFailures failures;
  win32test::GammaRamp ramp{};
  unsigned rampWrites = 0;
  std::set<std::uintptr_t> deviceContexts;  // live screen device contexts
  std::uintptr_t nextDeviceContext = 0;
};

// The display, to be used under its mutex.
Display& display();

// Whether a device context is a live one of the screen; the caller holds the mutex.
bool isScreenDeviceContext(const Display& state, HDC dc);

}  // namespace win32
