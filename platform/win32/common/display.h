// The simulated primary display, which user32 (display settings, the screen's device
// context) and gdi32 (device capabilities, the gamma ramp) both reach, as the system's
// display driver is shared by both on Windows.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <win32_display_test_control.h>

namespace win32 {

// The display's failable calls.
enum class DisplayCall {
  EnumDisplaySettings,
  ChangeDisplaySettings,
  GetDC,
  ReleaseDC,
  GetDeviceCaps,
  GetDeviceGammaRamp,
  SetDeviceGammaRamp,
};
constexpr std::size_t kDisplayCallCount = 7;

// The call of that name ("EnumDisplaySettingsA", ...); false when there is none.
bool displayCallNamed(const std::string& function, DisplayCall& call);

// Failures a test armed for the display's calls: per function by call number, and the
// n-th call of any of them. Counting a call allocates nothing, so that it never fails
// itself.
class DisplayCallFailures {
 public:
  void failCall(DisplayCall function, unsigned n);
  void failAnyCall(unsigned n);
  // Counts a call of `function`; true when this one must fail.
  bool fails(DisplayCall function);

  unsigned callsSinceFailAny() const { return anyCalls_; }
  bool anyFailed() const { return anyFailed_; }

 private:
  std::array<unsigned, kDisplayCallCount> calls_{};
  std::array<std::set<unsigned>, kDisplayCallCount> failing_;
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
  int dotsPerInch = 96;
  std::uintptr_t nextDeviceContext = 0;
};

// The display, to be used under its mutex.
Display& display();

// Whether a device context is a live one of the screen; the caller holds the mutex.
bool isScreenDeviceContext(const Display& state, HDC dc);

}  // namespace win32
