// Gamma: a display's native ramp (read once, at creation) blended towards a colour, at
// once or step by step on the tick clock. Every blend starts from the native ramp, so
// that fades never compound. This speaks to the system's ramp alone; the display device
// keeps a Gamma and shows its level and colour in its fields.
#pragma once

#include <cstdint>

// A gamma ramp as the plug-in keeps it: 256 red, 256 green, then 256 blue entries, each
// a fraction of full intensity (the system's 16-bit value / 65536).
constexpr int kRampEntries = 3 * 256;
constexpr int32_t kRampBlockSize = kRampEntries * 4;

// The system's ramp now; false, with `ramp` left alone, when the system reports none.
bool ReadSystemRamp(float* ramp);
// Writes `ramp` to the system; the system's answer is not examined.
void WriteSystemRamp(const float* ramp);

class Gamma {
 public:
  Gamma();  // the linear ramp, which stands in for a system that reports none, shown whole

  // Takes the system's ramp as the native one, where the system reports one.
  void ReadNative() { ReadSystemRamp(nativeRamp_); }
  // Shows `level` (clamped to 0 to 1) of the native ramp and the rest of `color`.
  void Show(double level, int32_t color);

  double level() const { return level_; }  // 1.0 native, 0.0 flat colour
  int32_t color() const { return color_; }  // 0 whenever the level is 1.0

 private:
  float nativeRamp_[kRampEntries];
  double level_ = 1.0;
  int32_t color_ = 0;
};

// A colour's channels (0x00RRGGBB), as its bits give them.
struct Channels {
  static Channels Of(int32_t color) { return {color >> 16, (color >> 8) & 0xFF, color & 0xFF}; }

  int32_t red, green, blue;
};

struct GammaStep {
  double level;
  int32_t color;
};

// The steps of a fade from one level and colour to another over a time: one step for each
// 16 ms of the tick clock since the fade was made.
class GammaFade {
 public:
  GammaFade(const Gamma& from, double level, int32_t color, double seconds);

  // The step the clock has come to, or false once the time is up.
  bool Next(GammaStep* step) const;

 private:
  Channels start_, target_;
  double startLevel_, endLevel_;
  uint32_t steps_, startStep_;
};
