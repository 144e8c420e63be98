// Sound converters to 16-bit linear samples, fed through a fill procedure; the extensions of
// sound descriptions.
#include <cstring>
#include <string>
#include <vector>

#include "quicktime_test.h"

namespace {

using SoundConvertersTest = QuickTimeTest;

SoundComponentData Format(OSType format, short channels, short bits, long rate) {
  return {0, format, channels, bits, static_cast<UnsignedFixed>(rate) << 16, 0, nullptr, 0};
}

// The fill procedure's source: one buffer of frames, then none.
struct Source {
  SoundComponentData data;
  int calls = 0;
};

Boolean FillOnce(SoundComponentData** data, void* refCon) {
  auto& source = *static_cast<Source*>(refCon);
  *data = &source.data;
  if (source.calls++ > 0) {
    source.data.buffer = nullptr;
    source.data.sampleCount = 0;
    return false;
  }
  return true;
}

// Everything the converter gives for the bytes, through an output buffer of `room` bytes.
std::string Converted(SoundConverter converter, std::string bytes, long frames, unsigned long room) {
  Source source{{}, 0};
  source.data.buffer = reinterpret_cast<uint8_t*>(&bytes[0]);
  source.data.sampleCount = frames;
  std::string out;
  std::vector<char> buffer(room);
  for (int round = 0; round < 1000; ++round) {
    unsigned long written = 0, framesWritten = 0, flags = 0;
    EXPECT_EQ(SoundConverterFillBuffer(converter, FillOnce, &source, buffer.data(), room, &written, &framesWritten,
                                       &flags),
              noErr);
    out.append(buffer.data(), written);
    EXPECT_EQ(framesWritten * 4, written);
    if ((flags & kSoundConverterHasLeftOverData) == 0) break;
  }
  return out;
}

TEST_F(SoundConvertersTest, LinearSamplesToSixteenBitStereo) {
  struct Case {
    OSType format;
    short channels, bits;
    std::string input;
    std::string expected;  // 16-bit little-endian, two channels
  };
  const Case cases[] = {
      {Code("twos"), 2, 16, std::string("\x12\x34\x80\x00", 4), std::string("\x34\x12\x00\x80", 4)},
      {Code("sowt"), 2, 16, std::string("\x34\x12\x00\x80", 4), std::string("\x34\x12\x00\x80", 4)},
      {Code("raw "), 2, 8, std::string("\x80\xFF", 2), std::string("\x00\x00\x00\x7F", 4)},
      {Code("twos"), 2, 8, std::string("\x01\x80", 2), std::string("\x00\x01\x00\x80", 4)},
      {Code("in24"), 2, 16, std::string("\x12\x34\x56\xFF\xFF\xFF", 6), std::string("\x34\x12\xFF\xFF", 4)},
      {Code("fl32"), 2, 32, std::string("\x3F\x00\x00\x00\xBF\x80\x00\x00", 8), std::string("\x00\x40\x00\x80", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextOf(c.format));
    const SoundComponentData input = Format(c.format, c.channels, c.bits, 44100);
    const SoundComponentData output = Format(Code("NONE"), 2, 16, 44100);
    SoundConverter converter = nullptr;
    ASSERT_EQ(SoundConverterOpen(&input, &output, &converter), noErr);
    ASSERT_EQ(SoundConverterBeginConversion(converter), noErr);
    EXPECT_EQ(Converted(converter, c.input, 1, 64), c.expected);
    unsigned long frames = 1, bytes = 1;
    EXPECT_EQ(SoundConverterEndConversion(converter, nullptr, &frames, &bytes), noErr);
    EXPECT_EQ(frames + bytes, 0u);
    EXPECT_EQ(SoundConverterClose(converter), noErr);
  }
}

TEST_F(SoundConvertersTest, OutputComesABufferAtATime) {
  const SoundComponentData input = Format(Code("sowt"), 1, 16, 44100);
  const SoundComponentData output = Format(Code("NONE"), 2, 16, 44100);
  SoundConverter converter = nullptr;
  ASSERT_EQ(SoundConverterOpen(&input, &output, &converter), noErr);
  ASSERT_EQ(SoundConverterBeginConversion(converter), noErr);
  std::string mono;
  for (int i = 0; i < 1000; ++i) mono += std::string(1, static_cast<char>(i)) + std::string(1, static_cast<char>(i >> 8));
  const std::string whole = Converted(converter, mono, 1000, 8000);
  EXPECT_EQ(whole.size(), 4000u);
  ASSERT_EQ(SoundConverterBeginConversion(converter), noErr);
  EXPECT_EQ(Converted(converter, mono, 1000, 4 * 7), whole) << "in buffers of seven frames";

  // A buffer without room for one frame could take nothing, ever.
  ASSERT_EQ(SoundConverterBeginConversion(converter), noErr);
  Source source{{}, 0};
  char small[3];
  unsigned long written = 0, frames = 0, flags = 0;
  EXPECT_EQ(SoundConverterFillBuffer(converter, FillOnce, &source, small, sizeof small, &written, &frames, &flags),
            paramErr);
  EXPECT_EQ(source.calls, 0);
  EXPECT_EQ(SoundConverterClose(converter), noErr);
}

TEST_F(SoundConvertersTest, WhatConvertersRefuseAndTell) {
  SoundConverter converter = reinterpret_cast<SoundConverter>(1);
  const SoundComponentData output = Format(Code("NONE"), 2, 16, 44100);
  const SoundComponentData unknown = Format(Code("zzzz"), 2, 16, 44100);
  EXPECT_EQ(SoundConverterOpen(&unknown, &output, &converter), noCodecErr);
  EXPECT_EQ(converter, nullptr);
  const SoundComponentData input = Format(Code("twos"), 2, 16, 22050);
  const SoundComponentData eightBits = Format(Code("NONE"), 2, 8, 44100);
  EXPECT_EQ(SoundConverterOpen(&input, &eightBits, &converter), badFormat);
  EXPECT_EQ(SoundConverterOpen(nullptr, &output, &converter), paramErr);

  ASSERT_EQ(SoundConverterOpen(&input, &output, &converter), noErr);
  UnsignedFixed rate = 0;
  EXPECT_EQ(SoundConverterGetInfo(converter, siOutputRateNow, &rate), noErr);
  EXPECT_EQ(rate, 0xAC440000u);
  unsigned long packet = 0;
  EXPECT_EQ(SoundConverterGetInfo(converter, siCompressionMaxPacketSize, &packet), noErr);
  EXPECT_EQ(packet, 4u);
  // No more of the compression record than its size says.
  unsigned char record[sizeof(CompressionInfo)];
  std::memset(record, 0xEE, sizeof record);
  const long twenty = 20;
  std::memcpy(record, &twenty, sizeof twenty);
  EXPECT_EQ(SoundConverterGetInfo(converter, siCompressionFactor, record), noErr);
  CompressionInfo info;
  std::memcpy(&info, record, sizeof info);
  EXPECT_EQ(info.recordSize, 20);
  EXPECT_EQ(info.format, Code("twos"));
  EXPECT_EQ(info.bytesPerFrame, 4u);
  EXPECT_EQ(record[20], 0xEE);
  EXPECT_EQ(SoundConverterGetInfo(converter, Code("what"), &packet), siUnknownInfoType);
  unsigned long inputFrames = 0, inputBytes = 0, outputBytes = 0;
  EXPECT_EQ(SoundConverterGetBufferSizes(converter, 4000, &inputFrames, &inputBytes, &outputBytes), noErr);
  EXPECT_EQ(inputFrames, 1000u);
  EXPECT_GE(outputBytes, 8000u) << "twice the frames at twice the rate";
  // Decompression parameters are read no further than the block they are in.
  Ptr wave = NewPtrClear(8);
  const unsigned char header[8] = {0, 0, 0, 64, 'w', 'a', 'v', 'e'};
  std::memcpy(wave, header, sizeof header);
  EXPECT_EQ(SoundConverterSetInfo(converter, siDecompressionParams, wave), paramErr);
  DisposePtr(wave);
  EXPECT_EQ(SoundConverterClose(converter), noErr);
  EXPECT_NE(SoundConverterClose(converter), noErr);
}

TEST_F(SoundConvertersTest, SoundDescriptionExtensions) {
  SoundDescription fields{};
  fields.dataFormat = Code("in24");
  fields.version = 1;
  fields.numChannels = 2;
  fields.sampleSize = 16;
  std::string bytes(reinterpret_cast<const char*>(&fields), sizeof fields);
  bytes += std::string(16, '\0');
  const std::string wave("\0\0\0\x16wave\0\0\0\x0Aenda\0\x01\0\0\0\0", 22);
  bytes += wave;
  const long size = static_cast<long>(bytes.size());
  std::memcpy(&bytes[0], &size, sizeof size);
  Handle description = HandleOf(bytes);
  Handle extension = nullptr;
  ASSERT_EQ(GetSoundDescriptionExtension(reinterpret_cast<SoundDescriptionHandle>(description), &extension,
                                         Code("wave")),
            noErr);
  EXPECT_EQ(BytesOf(extension), wave);
  DisposeHandle(extension);
  EXPECT_EQ(GetSoundDescriptionExtension(reinterpret_cast<SoundDescriptionHandle>(description), &extension,
                                         Code("esds")),
            cannotFindAtomErr);
  EXPECT_EQ(extension, nullptr);
  // An atom longer than the description is none.
  bytes[bytes.size() - wave.size() + 3] = 0x40;
  SetHandleSize(description, 0);
  PtrAndHand(bytes.data(), description, size);
  EXPECT_EQ(GetSoundDescriptionExtension(reinterpret_cast<SoundDescriptionHandle>(description), &extension,
                                         Code("wave")),
            cannotFindAtomErr);
  DisposeHandle(description);
}

}  // namespace
