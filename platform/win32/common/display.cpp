/*
 * Holds the simulated display's state and the functions through which tests set it up and inspect
 * it. The state is made with its defaults on the first call of display(), and the reset hook
 * restores them. Test functions that touch the state lock its mutex and hand back copies, so
 * results stay valid after the lock is released. Simulated calls report themselves to
 * DisplayCallFailures, which decides whether each must fail.
 */
#include "common/display.h"

#include "common/process_wide.h"
#include "common/reset_hooks.h"

#include <win32_test_date_picker.h>

namespace {

using win32test::DisplayMode;

// A usual set of modes of a 4:3 monitor, in the order a driver lists them.
std::vector<DisplayMode> defaultModes() {
  std::vector<DisplayMode> modes;
  const struct {
    DWORD width, height;
  } sizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
  for (const auto& size : sizes) {
    for (DWORD depth : {8ul, 16ul, 32ul}) {
      // Frequency varies fastest, then depth, then size, which makes 24 modes.
      for (DWORD frequency : {60ul, 75ul}) modes.push_back({size.width, size.height, depth, frequency});
    }
  }
  return modes;
}

constexpr DisplayMode kDefaultMode{1024, 768, 32, 60};

// Takes no lock: the hook already holds the mutex, which is not recursive, and display() calls
// this before handing the state out. The device contexts are left alone, so those still open stay
// live across a reset.
void resetDisplay(win32::Display& state) {
  state.modes = defaultModes();
  // Both are indexes into modes. The default mode is found at 16 (two sizes of 6 modes, then two
  // depths of 2); 0 stands if the list lacks it.
  state.current = state.registry = 0;
  for (std::size_t i = 0; i < state.modes.size(); ++i) {
    if (state.modes[i] == kDefaultMode) state.current = state.registry = i;
  }
  state.changes.clear();
  state.failures = win32::DisplayCallFailures();
  state.ramp = win32test::linearGammaRamp();
  state.rampWrites = 0;
  state.dotsPerInch = 96;
}

const win32::ResetHook resetHook([] {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  resetDisplay(state);
});

}  // namespace

namespace win32 {

bool displayCallNamed(const std::string& function, DisplayCall& call) {
  static const struct {
    const char* name;
    DisplayCall call;
  } kNames[] = {
      {"EnumDisplaySettingsA", DisplayCall::EnumDisplaySettings},
      {"ChangeDisplaySettingsA", DisplayCall::ChangeDisplaySettings},
      {"GetDC", DisplayCall::GetDC},
      {"ReleaseDC", DisplayCall::ReleaseDC},
      {"GetDeviceCaps", DisplayCall::GetDeviceCaps},
      {"GetDeviceGammaRamp", DisplayCall::GetDeviceGammaRamp},
      {"SetDeviceGammaRamp", DisplayCall::SetDeviceGammaRamp},
  };
  // The whole name must match, case included; without a match, `call` is left unset.
  for (const auto& entry : kNames) {
    if (function == entry.name) {
      call = entry.call;
      return true;
    }
  }
  return false;
}

void DisplayCallFailures::failCall(DisplayCall function, unsigned n) {
  const std::size_t i = static_cast<std::size_t>(function);
  // Stores the absolute call number, counted from now: after 5 calls, n = 2 arms call 7. Zero arms
  // nothing. The set allocates here, when arming, rather than while calls are counted.
  if (n > 0) failing_[i].insert(calls_[i] + n);
}

void DisplayCallFailures::failAnyCall(unsigned n) {
  // Counting starts afresh, and an earlier armed failure is replaced. Zero disarms, since the
  // count is raised to 1 before its first comparison.
  anyCalls_ = 0;
  failingAnyCall_ = n;
  anyFailed_ = false;
}

bool DisplayCallFailures::fails(DisplayCall function) {
  const std::size_t i = static_cast<std::size_t>(function);
  // Erasing the number makes an armed failure strike once. Both counts are advanced before the
  // results are combined, so a failure by name still counts towards the n-th call of any function.
  const bool byName = failing_[i].erase(++calls_[i]) != 0;
  const bool byCount = ++anyCalls_ == failingAnyCall_;
  // Failures armed by name do not set this flag.
  if (byCount) anyFailed_ = true;
  return byName || byCount;
}

Display& display() {
  // A function-local static is initialised once even when several threads arrive together, so the
  // first reset cannot run twice.
  static Display& state = [] () -> Display& {
    Display& made = processWide<Display>();
    resetDisplay(made);
    return made;
  }();
  return state;
}

bool isScreenDeviceContext(const Display& state, HDC dc) {
  return state.deviceContexts.count(reinterpret_cast<std::uintptr_t>(dc)) != 0;
}

}  // namespace win32

namespace win32test {

void setDisplayModes(const std::vector<DisplayMode>& modes, std::size_t current) {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  state.modes = modes;
  // An index past the end becomes 0, and so does any index into an empty list; the readers below
  // therefore test for an empty list before indexing.
  state.current = state.registry = current < modes.size() ? current : 0;
}

std::vector<DisplayMode> displayModes() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.modes;
}

DisplayMode currentDisplayMode() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.modes.empty() ? DisplayMode{} : state.modes[state.current];
}

DisplayMode registryDisplayMode() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.modes.empty() ? DisplayMode{} : state.modes[state.registry];
}

void setCurrentDisplayMode(std::size_t index) {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  // An index out of range is ignored. The registry mode stays as it was, so the two can differ
  // after this.
  if (index < state.modes.size()) state.current = index;
}

std::vector<DisplayChange> displayChanges() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.changes;
}

void failDisplayCall(const std::string& function, unsigned n) {
  win32::DisplayCall call;
  // An unknown name arms nothing and gives the caller no sign of it.
  if (!win32::displayCallNamed(function, call)) return;
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  state.failures.failCall(call, n);
}

void failAnyDisplayCall(unsigned n) {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  state.failures.failAnyCall(n);
}

unsigned displayCallsSinceFailAny() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.failures.callsSinceFailAny();
}

bool anyDisplayCallFailed() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.failures.anyFailed();
}

GammaRamp linearGammaRamp() {
  GammaRamp ramp{};
  // Each block of 256 entries rises evenly over the whole WORD range: 0 gives 0, 128 gives 32896
  // and 255 gives 65535.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<WORD>((i % 256) * 257);
  return ramp;
}

GammaRamp gammaRamp() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.ramp;
}

void setGammaRamp(const GammaRamp& ramp) {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  // Does not raise rampWrites, so a ramp set by the test is not counted as a write.
  state.ramp = ramp;
}

unsigned gammaRampWrites() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.rampWrites;
}

void setScreenDotsPerInch(int dotsPerInch) {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  state.dotsPerInch = dotsPerInch;
}

std::size_t openDeviceContexts() {
  win32::Display& state = win32::display();
  std::lock_guard lock(state.mutex);
  return state.deviceContexts.size();
}

}  // namespace win32test
