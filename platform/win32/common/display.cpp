#include "common/display.h"

#include <win32_seam/display.h>

namespace {

using win32::seam::DisplayMode;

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

void backToDefaults(win32::Display& state) {
  state.modes = defaultModes();
  state.current = state.registry = 0;
  for (std::size_t i = 0; i < state.modes.size(); ++i) {
    if (state.modes[i] == kDefaultMode) state.current = state.registry = i;
  }
  state.changes.clear();
  state.ramp = win32::seam::linearGammaRamp();
  state.rampWrites = 0;
  state.dotsPerInch = 96;
}

}  // namespace

namespace win32 {

Display::Display() { backToDefaults(*this); }

const SharedState<Display> display(backToDefaults);

bool isScreenDeviceContext(const Display& state, HDC dc) {
  return state.deviceContexts.count(reinterpret_cast<std::uintptr_t>(dc)) != 0;
}

}  // namespace win32

namespace win32::seam {

void setDisplayModes(const std::vector<DisplayMode>& modes, std::size_t current) {
  const auto state = display.lock();
  state->modes = modes;
  state->current = state->registry = current < modes.size() ? current : 0;
}

std::vector<DisplayMode> displayModes() {
  return display.lock()->modes;
}

DisplayMode currentDisplayMode() {
  const auto state = display.lock();
  return state->modes.empty() ? DisplayMode{} : state->modes[state->current];
}

DisplayMode registryDisplayMode() {
  const auto state = display.lock();
  return state->modes.empty() ? DisplayMode{} : state->modes[state->registry];
}

void setCurrentDisplayMode(std::size_t index) {
  const auto state = display.lock();
  if (index < state->modes.size()) state->current = index;
}

std::vector<DisplayChange> displayChanges() {
  return display.lock()->changes;
}

GammaRamp linearGammaRamp() {
  GammaRamp ramp{};
  // Each block of 256 entries rises evenly over the whole WORD range: 0 gives 0, 128 gives 32896
  // and 255 gives 65535.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<WORD>((i % 256) * 257);
  return ramp;
}

GammaRamp gammaRamp() {
  return display.lock()->ramp;
}

void setGammaRamp(const GammaRamp& ramp) {
  display.lock()->ramp = ramp;
}

unsigned gammaRampWrites() {
  return display.lock()->rampWrites;
}

void setScreenDotsPerInch(int dotsPerInch) {
  display.lock()->dotsPerInch = dotsPerInch;
}

std::size_t openDeviceContexts() {
  return display.lock()->deviceContexts.size();
}

}  // namespace win32::seam
