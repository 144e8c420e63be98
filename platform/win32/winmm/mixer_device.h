// The simulated mixer device: its lines and controls as tables, the controls' values, the
// mixers opened on it, and the failures a test armed for the mixer's calls.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace win32::winmm {

// A destination line. Every line is a destination; the device has no source lines.
struct LineSpec {
  DWORD id;
  DWORD componentType;
  DWORD targetType;
  DWORD channels;
  const char* shortName;
  const char* name;
};

struct ControlSpec {
  DWORD id;
  DWORD line;      // the index of its line
  DWORD type;
  DWORD flags;     // MIXERCONTROL_CONTROLF_UNIFORM: one value for every channel
  DWORD minimum;
  DWORD maximum;
  DWORD steps;
  const char* shortName;
  const char* name;
};

constexpr std::size_t kLineCount = 2;
constexpr std::size_t kControlCount = 3;
extern const std::array<LineSpec, kLineCount> kLines;
extern const std::array<ControlSpec, kControlCount> kControls;

// The values a control keeps: one per channel of its line, one for a uniform control.
DWORD valueCount(const ControlSpec& control);

// The mixer's failable calls, by name.
enum class MixerCall { Open, GetLineInfo, GetLineControls, GetControlDetails, SetControlDetails };
constexpr std::size_t kMixerCallCount = 5;

struct ArmedFailure {
  unsigned countdown = 0;  // the call that brings it from 1 to 0 fails
  UINT result = 0;
};

class MixerDevice {
 public:
  MixerDevice();

  std::mutex mutex;
  bool present = true;
  std::map<DWORD, std::array<DWORD, 2>> values;  // by control ID; uniform controls use the first
  std::set<std::uintptr_t> openMixers;
  std::uintptr_t nextHandle;

  // Defaults back, armed failures cancelled; open mixers stay open.
  void reset();

  // Counts a call of `function`; the result it answers when a test made it fail.
  std::optional<MMRESULT> failure(MixerCall function);
  void failCall(MixerCall function, unsigned n, UINT result);
  void failAnyCall(unsigned n, UINT result);
  unsigned callsSinceFailAny() const { return anyCalls_; }
  bool anyFailed() const { return anyFailed_; }

 private:
  std::array<ArmedFailure, kMixerCallCount> byFunction_{};
  ArmedFailure any_{};
  unsigned anyCalls_ = 0;
  bool anyFailed_ = false;
};

// The machine's mixer device, to be used under its mutex.
MixerDevice& mixerDevice();

// The call of that name ("mixerOpen", ...); nothing when it is no failable mixer call.
std::optional<MixerCall> mixerCallNamed(const std::string& function);

}  // namespace win32::winmm
