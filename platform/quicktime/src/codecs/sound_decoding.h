// Decoding sound samples into 16-bit linear PCM at the rate and channel count a sound
// converter gives out: what the converters ask of the sound codecs, without any of
// FFmpeg's types, so that a build without FFmpeg's libraries answers "no codec" here and
// nowhere else.
#pragma once

#include <qt/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qtimpl {

// The sound a converter takes: its format code, channels, bits per sample and rate, the
// byte order of linear samples and the codec's own configuration (an MPEG-4 decoder
// configuration, for one), as a sound description and its extensions give them.
struct SoundInput {
  OSType format = 0;
  int channels = 0;
  int sampleBits = 0;
  int sampleRate = 0;
  bool littleEndian = false;
  std::string configuration;
};

class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;
  // One packet of compressed sound, or any whole number of frames of linear sound, decoded
  // and converted; the frames are appended to `out`, interleaved. False when the codec
  // cannot decode them.
  virtual bool decode(const uint8_t* data, size_t size, std::vector<int16_t>& out) = 0;
  // What the codec and the resampler still hold, appended to `out`.
  virtual void finish(std::vector<int16_t>& out) = 0;
};

// The sound decompressor components the codecs serve, one per format a converter takes
// from, in the order the component table lists them.
struct SoundCodecComponent {
  OSType subtype;
  const char* name;
};
std::vector<SoundCodecComponent> SoundDecompressorComponents();

// A decoder giving `channels` channels at `rate` frames a second; null when no codec takes
// the input.
std::unique_ptr<SoundDecoder> NewSoundDecoder(const SoundInput& input, int rate, int channels);

}  // namespace qtimpl
