#include "sound/samples.h"

#include <cstdint>
#include <cstring>

namespace qtimpl {

namespace {

uint64_t BigEndian(const unsigned char* bytes, unsigned count) {
  uint64_t value = 0;
  for (unsigned i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

uint64_t LittleEndian(const unsigned char* bytes, unsigned count) {
  uint64_t value = 0;
  for (unsigned i = count; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

}  // namespace

float SampleValue(OSType format, const unsigned char* bytes) {
  switch (format) {
    case FOUR_CHAR_CODE("raw "):
      return (static_cast<int>(bytes[0]) - 128) / 128.0f;
    case FOUR_CHAR_CODE("twos"):
      return static_cast<int16_t>(BigEndian(bytes, 2)) / 32768.0f;
    case FOUR_CHAR_CODE("sowt"):
      return static_cast<int16_t>(LittleEndian(bytes, 2)) / 32768.0f;
    case FOUR_CHAR_CODE("in32"):
      return static_cast<float>(static_cast<int32_t>(BigEndian(bytes, 4)) / 2147483648.0);
    case FOUR_CHAR_CODE("23ni"):
      return static_cast<float>(static_cast<int32_t>(LittleEndian(bytes, 4)) / 2147483648.0);
    case FOUR_CHAR_CODE("fl64"): {
      const uint64_t bits = BigEndian(bytes, 8);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return static_cast<float>(value);
    }
    default: {  // 'fl32'
      const auto bits = static_cast<uint32_t>(BigEndian(bytes, 4));
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
  }
}

}  // namespace qtimpl
