// Sound converters: from any sound a media holds to 16-bit linear PCM at the rate and
// channel count asked for. The converter pulls its source through the client's fill
// procedure (a buffer of frames, or of packets whose sizes the extended data gives), has
// the codecs decode and resample it, and hands the result out a buffer at a time; what
// does not fit waits for the next call. Each converter is an instance of the sound
// decompressor component for its input format.
#include "toolbox/sound_converters.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codecs/sound_decoding.h"
#include "components/components.h"
#include "library.h"

namespace qtimpl {

namespace {

constexpr OSType kSoundDecompressorType = FOUR_CHAR_CODE("sdec");
constexpr size_t kLargestExtension = 1 << 20;

class SoundConverterObject : public ComponentObject {
 public:
  SoundConverterObject() : ComponentObject(kSoundDecompressorType) {}

  SoundInput input;
  bool compressed = false;
  int outputRate = 0;
  int outputChannels = 0;
  bool acceptsVariableRate = false;
  std::unique_ptr<SoundDecoder> decoder;  // while converting
  bool sourceEnded = false;
  bool finished = false;
  std::vector<int16_t> waiting;  // converted, not handed out yet
  size_t handedOut = 0;          // of `waiting`
};

SoundConverterObject& ConverterOf(SoundConverter sc) {
  return InstanceAs<SoundConverterObject>(reinterpret_cast<ComponentInstance>(sc), kSoundDecompressorType);
}

bool IsLinear(OSType format) {
  switch (format) {
    case FOUR_CHAR_CODE("raw "):
    case FOUR_CHAR_CODE("NONE"):
    case FOUR_CHAR_CODE("twos"):
    case FOUR_CHAR_CODE("sowt"):
    case FOUR_CHAR_CODE("in24"):
    case FOUR_CHAR_CODE("in32"):
    case FOUR_CHAR_CODE("fl32"):
    case FOUR_CHAR_CODE("fl64"):
    case FOUR_CHAR_CODE("ulaw"):
    case FOUR_CHAR_CODE("alaw"):
      return true;
    default:
      return false;
  }
}

// The bits of one sample: the format's own where it has a fixed size, else the description's.
int BitsOf(OSType format, int described) {
  switch (format) {
    case FOUR_CHAR_CODE("in24"):
      return 24;
    case FOUR_CHAR_CODE("in32"):
    case FOUR_CHAR_CODE("fl32"):
      return 32;
    case FOUR_CHAR_CODE("fl64"):
      return 64;
    case FOUR_CHAR_CODE("ulaw"):
    case FOUR_CHAR_CODE("alaw"):
      return 8;
    default:
      return described;
  }
}

size_t BytesPerFrame(const SoundConverterObject& converter) {
  return static_cast<size_t>(converter.input.sampleBits / 8 * converter.input.channels);
}

uint32_t ReadBigEndian32(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

// The atoms of `bytes` from `offset` on: type and contents, big-endian sizes.
template <typename Visit>
void ForEachAtom(const std::string& bytes, size_t offset, const Visit& visit) {
  while (offset + 8 <= bytes.size()) {
    const uint32_t size = ReadBigEndian32(bytes.data() + offset);
    if (size < 8 || size > bytes.size() - offset) return;
    visit(ReadBigEndian32(bytes.data() + offset + 4), bytes.substr(offset + 8, size - 8));
    offset += size;
  }
}

// An MPEG-4 descriptor's length: up to four bytes of seven bits each.
bool DescriptorLength(const std::string& bytes, size_t& at, size_t& length) {
  length = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= bytes.size()) return false;
    const auto byte = static_cast<uint8_t>(bytes[at++]);
    length = length << 7 | (byte & 0x7F);
    if ((byte & 0x80) == 0) return at + length <= bytes.size();
  }
  return false;
}

// The decoder's own configuration in an 'esds' atom's elementary stream descriptor.
std::string DecoderConfiguration(const std::string& esds) {
  size_t at = 4;  // version and flags
  size_t length = 0;
  if (at >= esds.size() || esds[at++] != 0x03 || !DescriptorLength(esds, at, length)) return {};
  if (at + 3 > esds.size()) return {};
  const auto flags = static_cast<uint8_t>(esds[at + 2]);
  at += 3;
  if (flags & 0x80) at += 2;  // a stream it depends on
  if (flags & 0x40) {         // a URL
    if (at >= esds.size()) return {};
    at += 1 + static_cast<uint8_t>(esds[at]);
  }
  if (flags & 0x20) at += 2;  // an OCR stream
  if (at >= esds.size() || esds[at++] != 0x04 || !DescriptorLength(esds, at, length)) return {};
  at += 13;  // object type, stream type, buffer size, bit rates
  if (at >= esds.size() || esds[at++] != 0x05 || !DescriptorLength(esds, at, length)) return {};
  return esds.substr(at, length);
}

// The decompression parameters: a 'wave' atom whose 'enda' says little-endian samples and
// whose 'esds' holds an MPEG-4 decoder's configuration.
void TakeDecompressionParameters(SoundConverterObject& converter, const std::string& wave) {
  ForEachAtom(wave, 0, [&converter](OSType type, const std::string& contents) {
    if (type != FOUR_CHAR_CODE("wave")) return;
    ForEachAtom(contents, 0, [&converter](OSType inner, const std::string& atom) {
      if (inner == FOUR_CHAR_CODE("enda") && atom.size() >= 2)
        converter.input.littleEndian = atom[1] != 0 || atom[0] != 0;
      if (inner == FOUR_CHAR_CODE("esds")) converter.input.configuration = DecoderConfiguration(atom);
    });
  });
}

// A 'wave' atom the program passes by address, no longer than the block that holds it.
std::string AtomAt(const void* address) {
  Check(address != nullptr, paramErr);
  const Size room = GetPtrSize(static_cast<Ptr>(const_cast<void*>(address)));
  Check(room >= 8, paramErr);
  const uint32_t size = ReadBigEndian32(static_cast<const char*>(address));
  Check(size >= 8 && size <= static_cast<uint32_t>(room) && size <= kLargestExtension, paramErr);
  return std::string(static_cast<const char*>(address), size);
}

// The source the fill procedure handed over, decoded: linear frames all at once, packets
// in the codec's own framing.
bool DecodeSource(SoundConverterObject& converter, const SoundComponentData& data) {
  if (data.buffer == nullptr) return true;
  const bool extended = (data.flags & kExtendedSoundData) != 0;
  const auto* more = extended ? reinterpret_cast<const ExtendedSoundComponentData*>(&data) : nullptr;
  const bool sized = more != nullptr && (more->extendedFlags & kExtendedSoundBufferSizeValid) != 0;
  if (!converter.compressed) {
    const size_t frameBytes = BytesPerFrame(converter);
    size_t bytes = sized ? static_cast<size_t>(std::max<long>(more->bufferSize, 0))
                         : static_cast<size_t>(std::max<long>(data.sampleCount, 0)) * frameBytes;
    bytes -= bytes % frameBytes;
    return bytes == 0 || converter.decoder->decode(data.buffer, bytes, converter.waiting);
  }
  // Packets come as many as the media gave at once: the codec takes them one after another
  // by their own framing, unless their sizes come with them. A common frame size is an
  // average over packets of varying size, no place to cut them.
  if (!sized) return false;
  const size_t bytes = static_cast<size_t>(std::max<long>(more->bufferSize, 0));
  if ((more->extendedFlags & kExtendedSoundFrameSizesValid) != 0 && more->frameSizesArray != nullptr) {
    const uint8_t* packet = data.buffer;
    const uint8_t* end = packet + bytes;
    for (long i = 0; i < more->frameCount && packet < end; ++i) {
      const auto frame = static_cast<size_t>(std::max<long>(more->frameSizesArray[i], 0));
      if (frame > static_cast<size_t>(end - packet)) return false;
      if (!converter.decoder->decode(packet, frame, converter.waiting)) return false;
      packet += frame;
    }
    return true;
  }
  return bytes == 0 || converter.decoder->decode(data.buffer, bytes, converter.waiting);
}

// Hands out what waits, as much as fits; true when the buffer has no room for another frame.
bool HandOut(SoundConverterObject& converter, uint8_t* out, size_t room, size_t& written) {
  const size_t frameSamples = static_cast<size_t>(converter.outputChannels);
  const size_t fitting = (room - written) / sizeof(int16_t) / frameSamples * frameSamples;
  const size_t count = std::min(fitting, converter.waiting.size() - converter.handedOut);
  if (count > 0) std::memcpy(out + written, converter.waiting.data() + converter.handedOut, count * sizeof(int16_t));
  written += count * sizeof(int16_t);
  converter.handedOut += count;
  if (converter.handedOut == converter.waiting.size()) {
    converter.waiting.clear();
    converter.handedOut = 0;
  }
  return room - written < frameSamples * sizeof(int16_t);
}

}  // namespace

std::unique_ptr<ComponentObject> OpenSoundConverter(const ComponentEntry&) {
  return std::make_unique<SoundConverterObject>();
}

// Linear formats and those the codecs decode, to 16-bit linear PCM (1 or 2 channels); an
// output rate of 0 keeps the input's.
OSErr SoundConverterOpen(const SoundComponentData* inputFormat, const SoundComponentData* outputFormat,
                         SoundConverter* sc) {
  Check(inputFormat != nullptr && outputFormat != nullptr && sc != nullptr, paramErr);
  *sc = nullptr;
  Check(outputFormat->sampleSize == 16 && outputFormat->numChannels >= 1 && outputFormat->numChannels <= 2, badFormat);
  const int inputRate = static_cast<int>(inputFormat->sampleRate >> 16);
  Check(inputFormat->numChannels > 0 && inputRate > 0, badFormat);
  const Component decompressor = FindComponent(kSoundDecompressorType, inputFormat->format);
  Check(decompressor != nullptr, noCodecErr);
  const ComponentInstance instance = OpenInstance(decompressor);
  SoundConverterObject& converter = InstanceAs<SoundConverterObject>(instance, kSoundDecompressorType);
  converter.input.format = inputFormat->format;
  converter.input.channels = inputFormat->numChannels;
  converter.input.sampleBits = BitsOf(inputFormat->format, inputFormat->sampleSize);
  converter.input.sampleRate = inputRate;
  converter.input.littleEndian = inputFormat->format == FOUR_CHAR_CODE("sowt");
  converter.compressed = !IsLinear(inputFormat->format);
  converter.outputRate = outputFormat->sampleRate != 0 ? static_cast<int>(outputFormat->sampleRate >> 16) : inputRate;
  converter.outputChannels = outputFormat->numChannels;
  if (!converter.compressed && (converter.input.sampleBits % 8 != 0 || converter.input.sampleBits == 0)) {
    CloseComponent(instance);
    Fail(badFormat);
  }
  *sc = reinterpret_cast<SoundConverter>(instance);
  return noErr;
}

OSErr SoundConverterClose(SoundConverter sc) {
  ConverterOf(sc);
  return CloseComponent(reinterpret_cast<ComponentInstance>(sc));
}

OSErr SoundConverterSetInfo(SoundConverter sc, OSType selector, void* infoPtr) {
  SoundConverterObject& converter = ConverterOf(sc);
  switch (selector) {
    case siClientAcceptsVBR:
      converter.acceptsVariableRate = infoPtr != nullptr;
      return noErr;
    case siOutputSampleRate:
      Check(infoPtr != nullptr && *static_cast<UnsignedFixed*>(infoPtr) >> 16 != 0, paramErr);
      converter.outputRate = static_cast<int>(*static_cast<UnsignedFixed*>(infoPtr) >> 16);
      return noErr;
    case siOutputChannelCount: {
      Check(infoPtr != nullptr, paramErr);
      const short channels = *static_cast<short*>(infoPtr);
      Check(channels >= 1 && channels <= 2, paramErr);
      converter.outputChannels = channels;
      return noErr;
    }
    case siDecompressionParams:
      TakeDecompressionParameters(converter, AtomAt(infoPtr));
      return noErr;
    default:
      return siUnknownInfoType;
  }
}

OSErr SoundConverterGetInfo(SoundConverter sc, OSType selector, void* infoPtr) {
  const SoundConverterObject& converter = ConverterOf(sc);
  Check(infoPtr != nullptr, paramErr);
  switch (selector) {
    case siOutputRateNow:
      *static_cast<UnsignedFixed*>(infoPtr) = static_cast<UnsignedFixed>(converter.outputRate) << 16;
      return noErr;
    case siCompressionFactor: {
      // As much of the record as the caller's says it holds.
      auto* asked = static_cast<CompressionInfo*>(infoPtr);
      Check(asked->recordSize >= static_cast<long>(sizeof(long)), paramErr);
      CompressionInfo info{};
      info.recordSize = asked->recordSize;
      info.format = converter.input.format;
      const unsigned long sampleBytes = converter.compressed ? 2 : converter.input.sampleBits / 8;
      info.compressionID = converter.compressed ? variableCompression : 0;
      info.samplesPerPacket = converter.compressed ? 0 : 1;
      info.bytesPerPacket = converter.compressed ? 0 : sampleBytes;
      info.bytesPerFrame = converter.compressed ? 0 : sampleBytes * converter.input.channels;
      info.bytesPerSample = sampleBytes;
      std::memcpy(asked, &info, std::min(sizeof info, static_cast<size_t>(asked->recordSize)));
      return noErr;
    }
    case siCompressionMaxPacketSize:
      if (converter.compressed) return siUnknownInfoType;
      *static_cast<unsigned long*>(infoPtr) = static_cast<unsigned long>(BytesPerFrame(converter));
      return noErr;
    default:
      return siUnknownInfoType;
  }
}

OSErr SoundConverterBeginConversion(SoundConverter sc) {
  SoundConverterObject& converter = ConverterOf(sc);
  converter.decoder = NewSoundDecoder(converter.input, converter.outputRate, converter.outputChannels);
  Check(converter.decoder != nullptr, noCodecErr);
  converter.sourceEnded = converter.finished = false;
  converter.waiting.clear();
  converter.handedOut = 0;
  return noErr;
}

// Everything converted went out through SoundConverterFillBuffer: nothing is left to write
// into a buffer whose size this call is not told.
OSErr SoundConverterEndConversion(SoundConverter sc, void*, unsigned long* outputFrames, unsigned long* outputBytes) {
  SoundConverterObject& converter = ConverterOf(sc);
  Check(converter.decoder != nullptr, paramErr);
  converter.decoder.reset();
  converter.waiting.clear();
  converter.handedOut = 0;
  if (outputFrames != nullptr) *outputFrames = 0;
  if (outputBytes != nullptr) *outputBytes = 0;
  return noErr;
}

// Linear input in whole frames; compressed input taken as at most one frame a byte.
OSErr SoundConverterGetBufferSizes(SoundConverter sc, unsigned long inputBytesTarget, unsigned long* inputFrames,
                                   unsigned long* inputBytes, unsigned long* outputBytes) {
  const SoundConverterObject& converter = ConverterOf(sc);
  const uint64_t frames = converter.compressed ? inputBytesTarget : inputBytesTarget / BytesPerFrame(converter);
  const uint64_t bytesIn = converter.compressed ? inputBytesTarget : frames * BytesPerFrame(converter);
  const uint64_t framesOut =
      frames * static_cast<uint64_t>(converter.outputRate) / static_cast<uint64_t>(converter.input.sampleRate) + 1;
  const uint64_t bytesOut = framesOut * sizeof(int16_t) * static_cast<uint64_t>(converter.outputChannels);
  Check(bytesOut <= 0x7FFFFFFF, paramErr);
  if (inputFrames != nullptr) *inputFrames = static_cast<unsigned long>(frames);
  if (inputBytes != nullptr) *inputBytes = static_cast<unsigned long>(bytesIn);
  if (outputBytes != nullptr) *outputBytes = static_cast<unsigned long>(bytesOut);
  return noErr;
}

// Fills the buffer from what waits, then from the source while there is some; once the
// source is done, from what the codec and resampler hold. Data left over for the next call
// is flagged, and so is a buffer not filled.
OSErr SoundConverterFillBuffer(SoundConverter sc, SoundConverterFillBufferDataUPP fillBufferDataUPP,
                               void* fillBufferDataRefCon, void* outputBuffer, unsigned long outputBufferByteSize,
                               unsigned long* bytesWritten, unsigned long* framesWritten, unsigned long* outputFlags) {
  SoundConverterObject& converter = ConverterOf(sc);
  Check(converter.decoder != nullptr, paramErr);
  // A buffer without room for one frame would never take anything.
  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(converter.outputChannels);
  Check(fillBufferDataUPP != nullptr && outputBuffer != nullptr && outputBufferByteSize >= frameBytes, paramErr);
  auto* out = static_cast<uint8_t*>(outputBuffer);
  size_t written = 0;
  OSErr result = noErr;
  bool full = false;
  while (!(full = HandOut(converter, out, outputBufferByteSize, written))) {
    if (converter.finished) break;
    if (converter.sourceEnded) {
      converter.decoder->finish(converter.waiting);
      converter.finished = true;
      continue;
    }
    SoundComponentData* data = nullptr;
    const bool more = fillBufferDataUPP(&data, fillBufferDataRefCon) != 0;
    // The converter may be gone when the procedure returns.
    SoundConverterObject& still = ConverterOf(sc);
    if (data != nullptr && !DecodeSource(still, *data)) {
      result = codecErr;
      break;
    }
    if (!more) still.sourceEnded = true;
  }
  const bool leftOver = result == noErr && full && (!converter.waiting.empty() || !converter.finished);
  if (bytesWritten != nullptr) *bytesWritten = static_cast<unsigned long>(written);
  if (framesWritten != nullptr) *framesWritten = static_cast<unsigned long>(written / frameBytes);
  if (outputFlags != nullptr) {
    *outputFlags = (leftOver ? static_cast<unsigned long>(kSoundConverterHasLeftOverData) : 0UL) |
                   (written < outputBufferByteSize ? static_cast<unsigned long>(kSoundConverterDidntFillBuffer) : 0UL);
  }
  return result;
}

}  // namespace qtimpl
