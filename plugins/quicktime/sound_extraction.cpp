// SoundRawDataKZV: a movie's first sound track, whole or a stretch of it in seconds, as
// interleaved 2-channel 16-bit samples at 44100 Hz, through a sound converter that pulls
// the track's media samples with a fill procedure.
#include <qt/helpers.h>

#include <cstring>

#include "quicktime_functions.h"

namespace {

constexpr int32_t kOutputRate = 44100;
constexpr short kOutputChannels = 2;
constexpr UnsignedFixed kOutputRateFixed = 0xAC440000;  // 44100.0 in 16.16
constexpr long kSmallestSourceBuffer = 0x100000;
constexpr OSType kDecompressionParameters = FOUR_CHAR_CODE("wave");

// What the fill procedure reads from and keeps: the data record it hands the converter,
// the source buffer, the media and where in it the next samples are.
struct FillState {
  ExtendedSoundComponentData data;
  Handle source;
  Media media;
  TimeValue currentTime;
  TimeValue endTime;
  long maxSourceSize;
  Boolean moreSource;
  Boolean variableRate;
};

// The converted samples of the extraction that runs; one extraction at a time.
Handle gOutput = nullptr;

// QuickTime's debugging message, a length-prefixed string.
void PostFailedFetch() {
  static const char kMessage[] = "GetMediaSample - Failed in FillBufferDataProc";
  unsigned char message[sizeof kMessage];
  message[0] = static_cast<unsigned char>(sizeof kMessage - 1);
  std::memcpy(message + 1, kMessage, sizeof kMessage - 1);
  DebugStr(message);
}

void EndSource(FillState& state) {
  state.moreSource = false;
  state.data.desc.buffer = nullptr;
  state.data.desc.sampleCount = 0;
  state.data.bufferSize = 0;
  state.data.commonFrameSize = 0;
}

Boolean FillSource(SoundComponentData** data, void* refCon) {
  FillState& state = *static_cast<FillState*>(refCon);
  if (state.currentTime >= state.endTime) EndSource(state);
  if (state.moreSource) {
    long bytes = 0;
    TimeValue actualTime = 0;
    TimeValue durationPerSample = 0;
    long samples = 0;
    const OSErr error = GetMediaSample(state.media, state.source, state.maxSourceSize, &bytes, state.currentTime,
                                       &actualTime, &durationPerSample, nullptr, nullptr, 0, &samples, nullptr);
    if (error != noErr || bytes == 0) {
      if (error != noErr && bytes > 0) PostFailedFetch();
      EndSource(state);
    } else {
      // Samples of one size past the end of the stretch are left out: the media gives the
      // rest of a chunk, which may last well beyond it.
      const TimeValue last = actualTime + durationPerSample * samples;
      if (!state.variableRate && durationPerSample > 0 && samples > 0 && last > state.endTime) {
        const long wanted = (state.endTime - actualTime + durationPerSample - 1) / durationPerSample;
        if (wanted > 0 && wanted < samples) {
          bytes = bytes / samples * wanted;
          samples = wanted;
        }
      }
      state.currentTime = actualTime + durationPerSample * samples;
      state.data.desc.sampleCount = samples * durationPerSample;
      state.data.bufferSize = bytes;
      if (state.variableRate && samples > 0) state.data.commonFrameSize = bytes / samples;
    }
  }
  *data = &state.data.desc;
  return state.moreSource;
}

// Appends what the converter wrote; false when the output cannot take it.
bool Append(const void* bytes, unsigned long count) {
  return count == 0 || PtrAndHand(bytes, gOutput, static_cast<long>(count)) == noErr;
}

// Capped before it is truncated, so that a time too large for 32 bits is the end too.
TimeValue CappedTime(double seconds, TimeScale scale, TimeValue duration) {
  const double units = seconds * scale;
  return units < duration ? TruncatedToInt32(units) : duration;
}

// Everything from the sound description on; false when a step fails.
bool Convert(Media media, SoundDescriptionHandle description, double startTime, double length) {
  Ptr parameters = nullptr;
  Handle extension = nullptr;
  if (GetSoundDescriptionExtension(description, &extension, kDecompressionParameters) == noErr &&
      extension != nullptr) {
    const Size size = GetHandleSize(extension);
    parameters = NewPtr(size);
    if (parameters != nullptr) std::memcpy(parameters, *extension, static_cast<size_t>(size));
    DisposeHandle(extension);
    if (parameters == nullptr) return false;
  }
  const SoundDescription& sound = **description;
  SoundComponentData input{0, sound.dataFormat, sound.numChannels, sound.sampleSize, sound.sampleRate, 0, nullptr, 0};
  SoundComponentData output{
      kScheduledSource, FOUR_CHAR_CODE("NONE"), kOutputChannels, 16, kOutputRateFixed, 0, nullptr, 0};
  const bool variableRate = sound.compressionID == variableCompression;
  SoundConverter converter = nullptr;
  Handle source = nullptr;
  Ptr outputBuffer = nullptr;
  bool converted = false;
  if (SoundConverterOpen(&input, &output, &converter) == noErr && converter != nullptr) {
    UnsignedFixed rate = kOutputRateFixed;
    short channels = kOutputChannels;
    SoundConverterSetInfo(converter, siClientAcceptsVBR, reinterpret_cast<void*>(1));
    SoundConverterSetInfo(converter, siOutputSampleRate, &rate);
    SoundConverterSetInfo(converter, siOutputChannelCount, &channels);
    if (parameters != nullptr) SoundConverterSetInfo(converter, siDecompressionParams, parameters);
    UnsignedFixed rateNow = kOutputRateFixed;
    SoundConverterGetInfo(converter, siOutputRateNow, &rateNow);

    CompressionInfo compression{};
    compression.recordSize = 20;
    if (SoundConverterBeginConversion(converter) == noErr &&
        SoundConverterGetInfo(converter, siCompressionFactor, &compression) == noErr) {
      long sourceSize = ((static_cast<long>(sound.sampleRate >> 16)) + 1000) * sound.numChannels * 4;
      if (sourceSize < kSmallestSourceBuffer) sourceSize = kSmallestSourceBuffer;
      unsigned long maxPacket = 0;
      SoundConverterGetInfo(converter, siCompressionMaxPacketSize, &maxPacket);
      if (maxPacket == 0) maxPacket = kSmallestSourceBuffer;
      unsigned long inputFrames = 0, inputBytes = 0, outputBytes = 0;
      SoundConverterGetBufferSizes(converter, kSmallestSourceBuffer, &inputFrames, &inputBytes, &outputBytes);
      const unsigned long outputSize = outputBytes > maxPacket ? outputBytes : maxPacket;
      outputBuffer = NewPtr(static_cast<Size>(outputSize));
      source = NewHandle(sourceSize);
      if (outputBuffer != nullptr && source != nullptr) {
        HLockHi(source);
        const TimeScale scale = GetMediaTimeScale(media);
        const TimeValue duration = GetMediaDuration(media);
        FillState state{};
        state.currentTime = startTime <= 0.0 ? 0 : CappedTime(startTime, scale, duration);
        state.endTime = length > 0.0 && startTime >= 0.0 ? CappedTime(startTime + length, scale, duration) : duration;
        state.data.desc = input;
        state.data.desc.flags = kExtendedSoundData;
        state.data.desc.buffer = reinterpret_cast<uint8_t*>(*source);
        state.data.recordSize = sizeof(ExtendedSoundComponentData);
        state.data.extendedFlags =
            kExtendedSoundBufferSizeValid | (variableRate ? long{kExtendedSoundCommonFrameSizeValid} : 0L);
        state.source = source;
        state.media = media;
        state.maxSourceSize = sourceSize;
        state.moreSource = true;
        state.variableRate = variableRate;
        converted = true;
        for (;;) {
          unsigned long written = 0, frames = 0, flags = 0;
          if (SoundConverterFillBuffer(converter, FillSource, &state, outputBuffer, outputSize, &written, &frames,
                                       &flags) != noErr) {
            converted = false;
            break;
          }
          if (!Append(outputBuffer, written)) {
            converted = false;
            break;
          }
          if ((flags & kSoundConverterHasLeftOverData) == 0) break;
        }
        unsigned long frames = 0, written = 0;
        if (SoundConverterEndConversion(converter, outputBuffer, &frames, &written) == noErr && converted &&
            !Append(outputBuffer, written)) {
          converted = false;
        }
      }
    }
  }
  if (converter != nullptr) SoundConverterClose(converter);
  if (source != nullptr) DisposeHandle(source);
  if (outputBuffer != nullptr) DisposePtr(outputBuffer);
  if (parameters != nullptr) DisposePtr(parameters);
  return converted;
}

REALmemoryBlock SoundExtraction(REALmovie object, double startTime, double length) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr || gOutput != nullptr) return nullptr;
  const Track track = GetMovieIndTrackType(movie, 1, FOUR_CHAR_CODE("soun"), movieTrackMediaType);
  const Media media = track != nullptr ? GetTrackMedia(track) : nullptr;
  if (media == nullptr) return nullptr;

  // Room for the whole track and a second more, so that appending rarely grows it.
  const double seconds = static_cast<double>(GetMediaDuration(media)) / GetMediaTimeScale(media);
  const double capacity = (seconds + 1.0) * 44100.0 * 16.0 / 8.0 * 2.0;
  gOutput = NewHandle(TruncatedToInt32(capacity));
  if (gOutput == nullptr) return nullptr;
  SetHandleSize(gOutput, 0);

  REALmemoryBlock result = nullptr;
  auto description = reinterpret_cast<SoundDescriptionHandle>(NewHandle(0));
  if (description != nullptr) {
    GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(description));
    const bool described = GetMoviesError() == noErr && GetHandleSize(reinterpret_cast<Handle>(description)) >=
                                                            static_cast<Size>(sizeof(SoundDescription));
    if (described && Convert(media, description, startTime, length)) {
      const Size size = GetHandleSize(gOutput);
      if (size > 0 && (result = newMemoryBlock(size)) != nullptr) {
        std::memcpy(memoryBlockGetPtr(result), *gOutput, static_cast<size_t>(size));
      }
    }
    DisposeHandle(reinterpret_cast<Handle>(description));
  }
  DisposeHandle(gOutput);
  gOutput = nullptr;
  return result;
}

}  // namespace

REALmemoryBlock SoundRawData(REALmovie movie) { return SoundExtraction(movie, 0.0, 0.0); }

REALmemoryBlock SoundRawDataStretch(REALmovie movie, double startTime, double length) {
  return SoundExtraction(movie, startTime, length);
}
