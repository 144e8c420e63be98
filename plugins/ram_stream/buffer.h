// The stream's buffer: growing it, and the bytes a read takes or a write puts at Position.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "ram_stream.h"

// Extra room a buffer gets each time a write outgrows it.
constexpr int32_t kGrowthBytes = 0x8000;

// The buffer's bytes, locked for the length of a scope.
class LockedBuffer {
 public:
  explicit LockedBuffer(HGLOBAL block)
      : block_(block), bytes_(static_cast<unsigned char*>(GlobalLock(block))) {}
  ~LockedBuffer() {
    if (bytes_ != nullptr) GlobalUnlock(block_);
  }
  LockedBuffer(const LockedBuffer&) = delete;
  LockedBuffer& operator=(const LockedBuffer&) = delete;

  unsigned char* bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  unsigned char* bytes_;
};

// Resizes the buffer to `size` bytes, or makes it when there is none. A buffer that
// cannot be resized is freed and forgotten, and MemoryUsed becomes 0.
void ResizeBuffer(RamStreamFields& stream, int64_t size);

// Makes Length at least `end`, growing the buffer by kGrowthBytes beyond it when needed.
// Length is left as it is when the buffer cannot grow that far.
void ExtendTo(RamStreamFields& stream, int64_t end);

// Writes `count` bytes at Position and moves past them; the number written (0 or count).
int32_t Put(RamStreamFields& stream, const void* bytes, int32_t count);

// The bytes found at Position + `skip`: up to `count`, none beyond Length, none without a
// buffer or with a negative Position. `use`(bytes, n) sees them while the buffer is
// locked; the result is n. Position is left as it is.
template <typename Use>
int32_t Peek(const RamStreamFields& stream, int32_t skip, int32_t count, Use&& use) {
  if (stream.buffer == nullptr || stream.position < 0 || count <= 0) return 0;
  const int64_t start = int64_t{stream.position} + skip;
  const int64_t n = std::min<int64_t>(count, int64_t{stream.length} - start);
  if (n <= 0) return 0;
  LockedBuffer locked(stream.buffer);
  if (locked.bytes() == nullptr) return 0;
  use(locked.bytes() + start, static_cast<int32_t>(n));
  return static_cast<int32_t>(n);
}
