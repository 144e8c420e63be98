// Sound descriptions of each version, as QuickTime writes them. Version 0 has a 16.16 rate
// and 16-bit channel count and sample size; version 1 adds the sizes of packets and frames
// and may carry extensions, such as a 'wave' atom whose 'enda' says the samples are
// little-endian; version 2 keeps the version 0 fields at fixed values and gives the rate
// as a 64-bit floating point number, the channels, bits and byte order in fields of its
// own. Extensions stay big-endian atoms in memory, as QuickTime keeps them.
#include <cstring>

#include "file_format/atom_bytes.h"
#include "file_format/sample_descriptions.h"

namespace qtimpl {

namespace {

constexpr uint32_t kLargestVersion0Rate = 0xFFFF;
constexpr int16_t kVariableRate = -2;  // the compression ID of compressed sound

// Format flags of a version 2 description.
constexpr uint32_t kFloat = 1 << 0;
constexpr uint32_t kBigEndian = 1 << 1;
constexpr uint32_t kSignedInteger = 1 << 2;
constexpr uint32_t kPacked = 1 << 3;

template <typename T>
void Put(std::string& bytes, size_t offset, T value) {
  std::memcpy(&bytes[offset], &value, sizeof value);
}

bool IsLinear(SoundSamples samples) {
  return samples == SoundSamples::Signed || samples == SoundSamples::Unsigned || samples == SoundSamples::Float;
}

// The common header and the fields every version has in its first 36 bytes.
std::string Header(const DescriptionFields& fields, int16_t version, size_t size) {
  std::string bytes(size, '\0');
  Put<uint32_t>(bytes, 4, fields.format);
  Put<int16_t>(bytes, 14, 1);
  Put<int16_t>(bytes, 16, version);
  Put<int16_t>(bytes, 24, fields.channels);
  Put<int16_t>(bytes, 26, fields.sampleBits);
  Put<int16_t>(bytes, 28, fields.samples == SoundSamples::Compressed ? kVariableRate : 0);
  Put<uint32_t>(bytes, 32, fields.sampleRate << 16);
  return bytes;
}

// The 'wave' extension saying the samples are little-endian: the format, the byte order, the end.
std::string LittleEndianExtension(OSType format) {
  AtomBuilder out;
  const size_t wave = out.begin(FOUR_CHAR_CODE("wave"));
  const size_t frma = out.begin(FOUR_CHAR_CODE("frma"));
  out.u32(format);
  out.end(frma);
  const size_t enda = out.begin(FOUR_CHAR_CODE("enda"));
  out.u16(1);
  out.end(enda);
  out.u32(8);
  out.u32(0);
  out.end(wave);
  return out.out;
}

std::string Version1(const DescriptionFields& fields) {
  std::string bytes = Header(fields, 1, 52);
  const uint32_t bytesPerSample = static_cast<uint32_t>(fields.sampleBits) / 8;
  Put<uint32_t>(bytes, 36, 1);  // samples per packet
  Put<uint32_t>(bytes, 40, bytesPerSample);
  Put<uint32_t>(bytes, 44, bytesPerSample * static_cast<uint32_t>(fields.channels));
  Put<uint32_t>(bytes, 48, bytesPerSample);
  return bytes + LittleEndianExtension(fields.format);
}

std::string Version2(const DescriptionFields& fields) {
  DescriptionFields fixed = fields;
  fixed.channels = 3;
  fixed.sampleBits = 16;
  fixed.samples = SoundSamples::Compressed;  // its compression ID is always -2
  fixed.sampleRate = 1;
  const bool linear = IsLinear(fields.samples);
  if (linear) fixed.format = FOUR_CHAR_CODE("lpcm");
  std::string bytes = Header(fixed, 2, 72);
  uint32_t flags = 0;
  if (linear) {
    flags = kPacked | (fields.samples == SoundSamples::Float ? kFloat : 0u) |
            (fields.samples == SoundSamples::Signed ? kSignedInteger : 0u) |
            (fields.littleEndian || fields.sampleBits <= 8 ? 0u : kBigEndian);
  }
  const bool fixedFrames = fields.samples != SoundSamples::Compressed;
  const uint32_t bytesPerFrame = static_cast<uint32_t>(fields.sampleBits) / 8 * static_cast<uint32_t>(fields.channels);
  Put<uint32_t>(bytes, 36, 72);  // the size of the record without extensions
  Put<double>(bytes, 40, fields.sampleRate);
  Put<uint32_t>(bytes, 48, static_cast<uint32_t>(fields.channels));
  Put<uint32_t>(bytes, 52, 0x7F000000);
  Put<uint32_t>(bytes, 56, linear ? static_cast<uint32_t>(fields.sampleBits) : 0);
  Put<uint32_t>(bytes, 60, flags);
  Put<uint32_t>(bytes, 64, fixedFrames ? bytesPerFrame : 0);
  Put<uint32_t>(bytes, 68, fixedFrames ? 1 : 0);  // frames per packet
  return bytes;
}

}  // namespace

std::string SoundDescriptionBytes(const DescriptionFields& fields) {
  std::string bytes;
  if (fields.sampleRate > kLargestVersion0Rate) {
    bytes = Version2(fields);
  } else if (IsLinear(fields.samples) && fields.littleEndian && fields.sampleBits > 16) {
    bytes = Version1(fields);
  } else {
    bytes = Header(fields, 0, sizeof(::SoundDescription));
  }
  Put<int32_t>(bytes, 0, static_cast<int32_t>(bytes.size()));
  return bytes;
}

}  // namespace qtimpl
