// What the stream plug-ins do with bytes: integers in either byte order, and the
// bytes each of their writes takes from a memoryblock or a string.
#pragma once

#include <rb/plugin.h>

#include <cstdint>

// `value`'s low Width bytes, most significant first unless `littleEndian`.
template <int Width>
inline void EncodeInteger(int32_t value, bool littleEndian, unsigned char (&bytes)[Width]) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < Width; ++i) {
    const int shift = 8 * (littleEndian ? i : Width - 1 - i);
    bytes[i] = static_cast<unsigned char>(bits >> shift);
  }
}

// A byte reads as 0 to 255; a short is sign-extended from 16 bits; a long is 32 bits.
template <int Width>
inline int32_t DecodeInteger(const unsigned char (&bytes)[Width], bool littleEndian) {
  uint32_t bits = 0;
  for (int i = 0; i < Width; ++i) {
    const int shift = 8 * (littleEndian ? i : Width - 1 - i);
    bits |= static_cast<uint32_t>(bytes[i]) << shift;
  }
  if constexpr (Width == 2) return static_cast<int16_t>(bits);
  return static_cast<int32_t>(bits);
}

// The count cut to the memoryblock's size, so that a write never reads beyond its bytes.
// A size of -1 (or a host without "memoryBlockGetSize") means the size is not known: the
// count is then taken as given.
inline int32_t CountWithinBlock(REALmemoryBlock block, int32_t count) {
  if (!memoryBlockGetSize.available()) return count;
  const int32_t size = memoryBlockGetSize(block);
  return size >= 0 && count > size ? size : count;
}

// The bytes the stream writes take, handed to `put`(bytes, count): WriteBlock's `count`
// bytes of a memoryblock (no more than it holds), Write's string characters, and
// WritePString's length-prefixed form (the length byte and the characters it counts).
// Nil sources and memoryblocks without bytes write nothing.
template <typename Put>
inline void PutBlock(REALmemoryBlock data, int32_t count, Put&& put) {
  if (data == nullptr) return;
  const void* bytes = memoryBlockGetPtr(data);
  if (bytes != nullptr) put(bytes, CountWithinBlock(data, count));
}

template <typename Put>
inline void PutString(REALstring data, Put&& put) {
  if (data != nullptr) put(StringChars(data), static_cast<int32_t>(StringLength(data)));
}

template <typename Put>
inline void PutPString(REALstring data, Put&& put) {
  if (data != nullptr) put(data->buffer, data->buffer[0] + 1);
}
