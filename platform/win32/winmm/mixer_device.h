// The simulated mixer device: its lines and controls as tables, the controls' values and
// the mixers opened on it.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>

#include "common/shared_state.h"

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

struct MixerDevice {
  MixerDevice();

  bool present = true;
  std::map<DWORD, std::array<DWORD, 2>> values;  // by control ID; uniform controls use the first
  std::set<std::uintptr_t> openMixers;
  std::uintptr_t nextHandle;

  // Defaults back; open mixers stay open.
  void reset();
};

// The machine's mixer device; a reset puts its defaults back and leaves open mixers open.
extern const SharedState<MixerDevice> mixerDevice;

}  // namespace win32::winmm
