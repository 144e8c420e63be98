// Gamma: the device blends its native ramp (read once, at creation) towards a colour, at
// once or step by step on the tick clock, so that fades never compound.
#include <rb/object_hold.h>
#include <rb/plugin.h>

#include "display.h"

namespace {

// The one ramp every read and write goes through; fades yield between writes, never
// during one.
WORD gScratchRamp[kRampEntries];

struct Channels {
  int32_t red, green, blue;
};

Channels ChannelsOf(int32_t color) { return {color >> 16, (color >> 8) & 0xFF, color & 0xFF}; }

// A fraction of full intensity as the system's 16-bit value. A fraction below 0 (or not a
// number) is written as 0 rather than wrapping round to a bright value.
WORD SystemValue(float fraction) {
  const double value = static_cast<double>(fraction) * 65536.0;
  if (!(value > 0.0)) return 0;
  if (value >= 65535.0) return 65535;
  return static_cast<WORD>(value);
}

// Writes the ramp whose entry i is `entry`(i); the system's answer is not examined.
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

bool DisplayDevice::ReadNativeGamma(float* ramp) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  const BOOL read = GetDeviceGammaRamp(screen, gScratchRamp);
  ReleaseDC(nullptr, screen);
  if (!read) return false;
  for (int i = 0; i < kRampEntries; ++i) ramp[i] = static_cast<float>(gScratchRamp[i] / 65536.0);
  return true;
}

void DisplayDevice::WriteNativeGamma(const float* ramp) {
  WriteRamp([ramp](int i) { return ramp[i]; });
}

void DisplayDevice::SetGamma(double level, int32_t color) {
  level = Clamped(level);
  const Channels channel = ChannelsOf(color);
  const double offsets[3] = {channel.red * (1.0 - level) / 255.0, channel.green * (1.0 - level) / 255.0,
                             channel.blue * (1.0 - level) / 255.0};
  WriteRamp([&](int i) { return static_cast<float>(nativeRamp[i] * level + offsets[i / 256]); });
  gammaLevel = level;
  gammaColor = level == 1.0 ? 0 : color;
  Update();
}

// From the present level and colour to the target over `seconds`, one step per 16 ms
// of the clock, yielding to the host after each step; the cursor is hidden meanwhile.
void DisplayDevice::FadeGammaTo(double level, int32_t color, double seconds) {
  const Channels target = ChannelsOf(color);
  const Channels start = ChannelsOf(gammaColor);
  const double startLevel = gammaLevel;
  const double endLevel = Clamped(level);
  if (!(seconds > 0.0)) {
    SetGamma(endLevel, color);
    return;
  }
  ObjectHold hold(hostObject);  // a program may drop the display during a fade
  ShowCursor(FALSE);
  const double stepsWanted = seconds * 60.0;
  const uint32_t steps = stepsWanted < kClockStepMask ? static_cast<uint32_t>(stepsWanted) : kClockStepMask;
  const uint32_t t0 = ClockSteps();
  for (;;) {
    const uint32_t elapsed = (ClockSteps() - t0) & kClockStepMask;
    if (elapsed >= steps) break;
    const double share = static_cast<double>(elapsed) / steps;
    const int32_t stepColor = ColorOf(Blend(start.red, target.red, share), Blend(start.green, target.green, share),
                                      Blend(start.blue, target.blue, share));
    SetGamma(startLevel + share * (endLevel - startLevel), stepColor);
    REALYieldToRB();
  }
  SetGamma(endLevel, color);
  ShowCursor(TRUE);
}
