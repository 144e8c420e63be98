// The big-endian bytes of a movie file's atoms: reading a payload that may be short or
// hostile (every read is bounded and fails with invalidMovie past the end), and building
// atoms whose sizes are filled in when they end.
#pragma once

#include <qt/types.h>

#include <cstdint>
#include <string>

#include "library.h"

namespace qtimpl {

class PayloadReader {
 public:
  explicit PayloadReader(const std::string& bytes, size_t at = 0) : bytes_(bytes), at_(at) {}

  size_t remaining() const { return at_ <= bytes_.size() ? bytes_.size() - at_ : 0; }
  size_t position() const { return at_; }
  void skip(size_t count) {
    need(count);
    at_ += count;
  }
  uint8_t u8() { return static_cast<uint8_t>(take(1)); }
  uint16_t u16() { return static_cast<uint16_t>(take(2)); }
  uint32_t u32() { return static_cast<uint32_t>(take(4)); }
  uint64_t u64() { return take(8); }
  std::string bytes(size_t count) {
    need(count);
    std::string part = bytes_.substr(at_, count);
    at_ += count;
    return part;
  }
  // A count of entries of `entrySize` bytes each that must all be there.
  uint32_t entryCount(size_t entrySize) {
    const uint32_t count = u32();
    if (entrySize != 0 && count > remaining() / entrySize) Fail(invalidMovie);
    return count;
  }

 private:
  void need(size_t count) const {
    if (count > remaining()) Fail(invalidMovie);
  }
  uint64_t take(size_t count) {
    need(count);
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
    at_ += count;
    return value;
  }

  const std::string& bytes_;
  size_t at_;
};

class AtomBuilder {
 public:
  // Starts an atom; its size is written by end().
  size_t begin(OSType type) {
    const size_t start = out.size();
    u32(0);
    u32(type);
    return start;
  }
  void end(size_t start) {
    const uint64_t size = out.size() - start;
    for (int i = 0; i < 4; ++i) out[start + i] = static_cast<char>(size >> (24 - 8 * i));
  }
  void u8(uint8_t value) { out.push_back(static_cast<char>(value)); }
  void u16(uint16_t value) { number(value, 2); }
  void u32(uint32_t value) { number(value, 4); }
  void u64(uint64_t value) { number(value, 8); }
  void bytes(const std::string& value) { out.append(value); }
  void zeros(size_t count) { out.append(count, '\0'); }

  std::string out;

 private:
  void number(uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i)));
  }
};

}  // namespace qtimpl
