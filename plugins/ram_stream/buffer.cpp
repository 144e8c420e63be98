#include "buffer.h"

#include <cstring>
#include <limits>

namespace {

constexpr int64_t kLargestBlock = std::numeric_limits<int32_t>::max();

void DropBuffer(RamStreamFields& stream) {
  GlobalFree(stream.buffer);
  stream.buffer = nullptr;
  stream.memoryUsed = 0;
}

}  // namespace

void ResizeBuffer(RamStreamFields& stream, int64_t size) {
  const bool possible = size >= 0 && size <= kLargestBlock;
  if (stream.buffer == nullptr) {
    stream.buffer = possible ? GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size)) : nullptr;
    stream.memoryUsed = stream.buffer != nullptr ? static_cast<int32_t>(size) : 0;
    return;
  }
  HGLOBAL resized = possible ? GlobalReAlloc(stream.buffer, static_cast<SIZE_T>(size), GMEM_MOVEABLE) : nullptr;
  if (resized == nullptr) return DropBuffer(stream);
  stream.buffer = resized;
  stream.memoryUsed = static_cast<int32_t>(size);
  // A buffer made smaller than the data keeps what fits; reads and writes stay inside it.
  stream.length = std::min(stream.length, stream.memoryUsed);
}

void ExtendTo(RamStreamFields& stream, int64_t end) {
  if (stream.length >= end) return;
  if (stream.memoryUsed < end) {
    // No buffer reaches that far: the stream stays as it is.
    if (end + kGrowthBytes > kLargestBlock) return;
    // With no room yet, a write ending at byte 4 asks for 4 + 32768 = 32772 bytes, so the small
    // writes that follow need no resizing.
    ResizeBuffer(stream, end + kGrowthBytes);
  }
  if (stream.buffer != nullptr) stream.length = static_cast<int32_t>(end);
}

int32_t Put(RamStreamFields& stream, const void* bytes, int32_t count) {
  if (stream.buffer == nullptr || stream.position < 0 || count <= 0 || bytes == nullptr) return 0;
  const int64_t end = int64_t{stream.position} + count;
  const int32_t lengthBefore = stream.length;
  ExtendTo(stream, end);
  if (stream.buffer == nullptr || stream.length < end) return 0;
  LockedBuffer locked(stream.buffer);
  if (locked.bytes() == nullptr) {
    // Nothing was written: the stream's end stays where it was, over written bytes only.
    stream.length = lengthBefore;
    return 0;
  }
  std::memcpy(locked.bytes() + stream.position, bytes, static_cast<size_t>(count));
  stream.position = static_cast<int32_t>(end);
  return count;
}
