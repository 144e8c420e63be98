// The four rules that pick a mode from the table. Each scans the modes in order; the first
// that qualifies becomes the best so far, later ones replace it as the rule says, and ties
// keep the earlier mode. No mode is safe on this platform, so asking for a safe one finds
// nothing.
#include "display.h"

namespace {

struct Rule {
  bool depthMustMatch;  // else a deeper mode of the same size is preferred
  bool smallestFitting; // the smallest mode at least the requested size, else the largest
};

constexpr Rule kBestForSizeAndDepth{true, true};
constexpr Rule kBestForSize{false, true};
constexpr Rule kLargestForDepth{true, false};
constexpr Rule kLargest{false, false};

// A requested number, taken as a signed 16-bit value and compared with the modes' unsigned
// 32-bit fields.
DWORD Requested(int32_t value) { return static_cast<DWORD>(static_cast<int32_t>(static_cast<int16_t>(value))); }

bool Replaces(const Rule& rule, const ModeRecord& mode, const ModeRecord& best) {
  if (mode.dmPelsWidth == best.dmPelsWidth && mode.dmPelsHeight == best.dmPelsHeight) {
    if (!rule.depthMustMatch && mode.dmBitsPerPel != best.dmBitsPerPel) return mode.dmBitsPerPel > best.dmBitsPerPel;
    return mode.dmDisplayFrequency > best.dmDisplayFrequency;
  }
  if (rule.smallestFitting) return mode.dmPelsWidth <= best.dmPelsWidth && mode.dmPelsHeight <= best.dmPelsHeight;
  return mode.dmPelsWidth >= best.dmPelsWidth && mode.dmPelsHeight >= best.dmPelsHeight;
}

int32_t Select(const DisplayDevice& device, const Rule& rule, int32_t width, int32_t height, int32_t depth, bool safe,
               ModeRecord* mode, int16_t* chosen) {
  if (safe) return -1;
  const DWORD minimumWidth = Requested(width), minimumHeight = Requested(height), depthMask = Requested(depth);
  int16_t best = -1;
  for (int16_t i = 0; i < device.modeCount; ++i) {
    const ModeRecord& candidate = device.modes[i];
    if (rule.depthMustMatch && (depthMask & candidate.dmBitsPerPel) == 0) continue;
    if (rule.smallestFitting && (candidate.dmPelsWidth < minimumWidth || candidate.dmPelsHeight < minimumHeight)) {
      continue;
    }
    if (best < 0 || Replaces(rule, candidate, device.modes[best])) best = i;
  }
  if (best < 0) return -1;
  *mode = device.modes[best];
  *chosen = best;
  return 0;
}

}  // namespace

int32_t DisplayDevice::BestModeForSizeAndDepth(int32_t width, int32_t height, int32_t depth, bool safe,
                                               ModeRecord* mode, int16_t* chosen) {
  return Select(*this, kBestForSizeAndDepth, width, height, depth, safe, mode, chosen);
}

int32_t DisplayDevice::BestModeForSize(int32_t width, int32_t height, bool safe, ModeRecord* mode, int16_t* chosen) {
  return Select(*this, kBestForSize, width, height, 0, safe, mode, chosen);
}

int32_t DisplayDevice::LargestModeForDepth(int32_t depth, bool safe, ModeRecord* mode, int16_t* chosen) {
  return Select(*this, kLargestForDepth, 0, 0, depth, safe, mode, chosen);
}

int32_t DisplayDevice::LargestMode(bool safe, ModeRecord* mode, int16_t* chosen) {
  return Select(*this, kLargest, 0, 0, 0, safe, mode, chosen);
}
