// Sample descriptions: QuickTime keeps them in memory in native byte order (two-byte
// packing, the layouts of qt/types.h); a movie file holds them big-endian. Which fields
// are numbers to turn around depends on the media, so each kind has its table of fields.
#pragma once

#include <qt/types.h>

#include <string>

namespace qtimpl {

// A description from a movie file, in native byte order; from native order to a file's.
std::string NativeDescription(OSType mediaType, std::string fileBytes);
std::string FileDescription(OSType mediaType, std::string nativeBytes);

// How sound samples are coded: linear PCM of signed or unsigned integers or of floating
// point numbers, frames of another fixed size (mu-law, A-law), or compressed packets.
enum class SoundSamples { Signed, Unsigned, Float, Other, Compressed };

// What a new description of a media type says; the rest takes the usual values.
struct DescriptionFields {
  OSType format = 0;
  short width = 0;
  short height = 0;
  short depth = 24;
  short channels = 2;
  short sampleBits = 16;
  uint32_t sampleRate = 44100;  // whole samples per second
  SoundSamples samples = SoundSamples::Signed;
  bool littleEndian = false;  // of PCM wider than a byte
  std::string codecName;
};
std::string DefaultDescription(OSType mediaType, const DescriptionFields& fields);
// A sound description as QuickTime writes one: version 0 when its 16-bit rate and fields
// say everything, version 1 with a 'wave' extension that says so for little-endian PCM
// wider than 16 bits, version 2 (a 64-bit floating point rate, and the byte order in its
// format flags) for rates above 65535.
std::string SoundDescriptionBytes(const DescriptionFields& fields);

// A native-order field of a description, 0 when the description is too short for it.
uint32_t DescriptionField(const std::string& description, size_t offset, size_t width);

}  // namespace qtimpl
