#include "gamma.h"

#include <windows.h>

namespace {

// The one ramp every read and write goes through; fades yield between writes, never
// during one.
WORD gScratchRamp[kRampEntries];

// A fraction of full intensity as the system's 16-bit value. A fraction below 0 (or not a
// number) is written as 0 rather than wrapping round to a bright value.
WORD SystemValue(float fraction) {
  const double value = static_cast<double>(fraction) * 65536.0;
  if (!(value > 0.0)) return 0;
  if (value >= 65535.0) return 65535;
  return static_cast<WORD>(value);
}

// Writes the ramp whose entry i is `entry`(i).
template <typename Entry>
void WriteRamp(Entry entry) {
  for (int i = 0; i < kRampEntries; ++i) gScratchRamp[i] = SystemValue(entry(i));
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  SetDeviceGammaRamp(screen, gScratchRamp);
  ReleaseDC(nullptr, screen);
}

double Clamped(double level) {
  if (level < 0.0) return 0.0;
  if (level > 1.0) return 1.0;
  return level;
}

// The tick clock in steps of 16 ms. GetTickCount's 2^32 ms make 2^28 steps, after which
// the step count wraps.
uint32_t ClockSteps() { return GetTickCount() >> 4; }
constexpr uint32_t kClockStepMask = (1u << 28) - 1;

int32_t Blend(int32_t from, int32_t to, double share) { return static_cast<int32_t>(from + share * (to - from)); }

int32_t ColorOf(int32_t red, int32_t green, int32_t blue) {
  return static_cast<int32_t>((static_cast<uint32_t>(red) << 16) + (static_cast<uint32_t>(green) << 8) +
                              static_cast<uint32_t>(blue));
}

}  // namespace

bool ReadSystemRamp(float* ramp) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  const BOOL read = GetDeviceGammaRamp(screen, gScratchRamp);
  ReleaseDC(nullptr, screen);
  if (!read) return false;
  for (int i = 0; i < kRampEntries; ++i) ramp[i] = static_cast<float>(gScratchRamp[i] / 65536.0);
  return true;
}

void WriteSystemRamp(const float* ramp) {
  WriteRamp([ramp](int i) { return ramp[i]; });
}

Gamma::Gamma() {
  for (int i = 0; i < kRampEntries; ++i) nativeRamp_[i] = static_cast<float>((i % 256) * 257 / 65536.0);
}

void Gamma::Show(double level, int32_t color) {
  level = Clamped(level);
  const Channels channel = Channels::Of(color);
  const double offsets[3] = {channel.red * (1.0 - level) / 255.0, channel.green * (1.0 - level) / 255.0,
                             channel.blue * (1.0 - level) / 255.0};
  WriteRamp([&](int i) { return static_cast<float>(nativeRamp_[i] * level + offsets[i / 256]); });
  level_ = level;
  color_ = level == 1.0 ? 0 : color;
}

GammaFade::GammaFade(const Gamma& from, double level, int32_t color, double seconds)
    : start_(Channels::Of(from.color())),
      target_(Channels::Of(color)),
      startLevel_(from.level()),
      endLevel_(Clamped(level)) {
  const double stepsWanted = seconds * 60.0;
  steps_ = stepsWanted < kClockStepMask ? static_cast<uint32_t>(stepsWanted) : kClockStepMask;
  startStep_ = ClockSteps();
}

bool GammaFade::Next(GammaStep* step) const {
  const uint32_t elapsed = (ClockSteps() - startStep_) & kClockStepMask;
  if (elapsed >= steps_) return false;
  const double share = static_cast<double>(elapsed) / steps_;
  step->level = startLevel_ + share * (endLevel_ - startLevel_);
  step->color = ColorOf(Blend(start_.red, target_.red, share), Blend(start_.green, target_.green, share),
                        Blend(start_.blue, target_.blue, share));
  return true;
}
