/*
 * Builds strings, memoryblocks and paths from host entries, and limits how often long work yields
 * to the host. The builders answer nil when a host call fails, and release what they had already
 * obtained.
 */
#include <windows.h>

#include <cstring>

#include "rb/plugin.h"

double HostVersion() {
  static bool first = true;
  static double version = 0.0;
  if (first) {
    version = REALGetRBVersion();
    first = false;
  }
  return version;
}

REALstring FolderItemPath(REALfolderItem item) {
  if (HostVersion() < 5.0) return REALpathFromFolderItem(item);
  if (item == nullptr) return nullptr;
  REALstring path = REALpathFromFolderItem(item);
  if (path == nullptr) return nullptr;
  REALstring converted = REALConvertString(path, REALGetFontEncoding("System"));
  // A failed conversion still answers the unconverted path. Either way the caller receives exactly
  // one reference to unlock.
  if (converted == nullptr) return path;
  REALUnlockString(path);
  return converted;
}

REALstring StringFromBytes(const void* bytes, int32_t count, uint32_t encoding) {
  // An empty text becomes nil, which StringLength reads as 0.
  if (bytes == nullptr || count <= 0) return nullptr;
  REALstring s = REALBuildString(bytes, count);
  if (s == nullptr) return nullptr;
  REALSetStringEncoding(s, encoding);
  return s;
}

REALstring StringFromCString(const char* text, uint32_t encoding) {
  if (text == nullptr) return nullptr;
  return StringFromBytes(text, static_cast<int32_t>(std::strlen(text)), encoding);
}

REALmemoryBlock MemoryBlockFromBytes(const void* bytes, int32_t count) {
  if (bytes == nullptr || count <= 0) return nullptr;
  REALmemoryBlock block = newMemoryBlock(count);
  if (block == nullptr) return nullptr;
  void* target = memoryBlockGetPtr(block);
  if (target == nullptr) {
    REALUnlockObject(block);
    return nullptr;
  }
  std::memcpy(target, bytes, static_cast<size_t>(count));
  return block;
}

namespace {
// The largest result is 2^28 - 1, so the cast never turns negative.
int32_t TickSteps() { return static_cast<int32_t>(GetTickCount() / 16); }

// The tick counter's 2^32 ms come to 2^28 steps of 16 ms, after which the step count wraps.
constexpr uint32_t kStepMask = (1u << 28) - 1;
}  // namespace

void YieldThrottleStart(int32_t* last) { *last = TickSteps(); }

void YieldThrottle(int32_t ticks, int32_t* last) {
  // A period of zero or less means no yielding at all.
  if (ticks <= 0) return;
  int32_t now = TickSteps();
  // Elapsed steps as an unsigned difference, so that the period holds across the wrap.
  const uint32_t elapsed = (static_cast<uint32_t>(now) - static_cast<uint32_t>(*last)) & kStepMask;
  // Across the wrap, a last step of 268435455 and a current step of 2 give 3 elapsed steps.
  if (elapsed >= static_cast<uint32_t>(ticks)) {
    // The time was sampled before this call, so time spent in the host counts towards the next
    // period.
    REALYieldToRB();
    *last = now;
  }
}
