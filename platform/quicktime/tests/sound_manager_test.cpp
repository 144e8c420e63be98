// The Sound Manager's sampled-sound channels on the virtual clock: their queue, the
// immediate commands, buffers played for their frames at their rate, and what the test
// controls show of them.
#include <cstring>
#include <fstream>

#include <fixtures.h>
#include <win32_test_machine.h>

#include "quicktime_test.h"

namespace {

class SoundManagerTest : public QuickTimeTest {
 protected:
  void SetUp() override {
    QuickTimeTest::SetUp();
    win32test::useVirtualClock(5000);
    ASSERT_EQ(SndNewChannel(&channel, sampledSynth, initMono, nullptr), noErr);
  }
  void TearDown() override {
    if (channel != nullptr) {
      EXPECT_EQ(SndDisposeChannel(channel, true), noErr);
    }
    EXPECT_EQ(qttest::liveSoundChannels(), 0u);
    QuickTimeTest::TearDown();
  }
  // A header of 16-bit big-endian mono samples at 8000 Hz.
  CmpSoundHeader Header(const std::string& samples) {
    CmpSoundHeader header{};
    header.samplePtr = const_cast<char*>(samples.data());
    header.numChannels = 1;
    header.sampleRate = 8000u << 16;
    header.encode = cmpSH;
    header.numFrames = samples.size() / 2;
    header.format = FOUR_CHAR_CODE("twos");
    header.compressionID = fixedCompression;
    header.sampleSize = 16;
    return header;
  }
  OSErr Queue(const CmpSoundHeader& header) {
    const SndCommand command{bufferCmd, 0, reinterpret_cast<long>(&header)};
    return SndDoCommand(channel, &command, false);
  }
  OSErr Immediate(unsigned short cmd, short param1 = 0, long param2 = 0) {
    const SndCommand command{cmd, param1, param2};
    return SndDoImmediate(channel, &command);
  }
  size_t PlayedBytes() {
    size_t bytes = 0;
    for (const qttest::PlayedSound& sound : qttest::channelPlayed(channel)) bytes += sound.bytes.size();
    return bytes;
  }
  SndChannelPtr channel = nullptr;
};

TEST_F(SoundManagerTest, ChannelsAndTheirStatus) {
  SMStatus status{-1, -1, -1};
  EXPECT_EQ(SndManagerStatus(sizeof status, &status), noErr);
  EXPECT_EQ(status.smNumChannels, 1);
  EXPECT_EQ(SndManagerStatus(6, nullptr), paramErr);
  SndChannelPtr other = reinterpret_cast<SndChannelPtr>(0x10);
  EXPECT_EQ(SndNewChannel(&other, sampledSynth, initMono, nullptr), badChannel) << "the Sound Manager allocates";
  other = nullptr;
  EXPECT_EQ(SndNewChannel(&other, 3, initMono, nullptr), resProblem) << "sampled sound only";
  EXPECT_EQ(SndDisposeChannel(reinterpret_cast<SndChannelPtr>(0x10), true), badChannel);
  EXPECT_EQ(Immediate(quietCmd), noErr);
  const SndCommand command{quietCmd, 0, 0};
  EXPECT_EQ(SndDoImmediate(reinterpret_cast<SndChannelPtr>(0x10), &command), badChannel);
}

TEST_F(SoundManagerTest, BuffersPlayOneAfterAnotherByTheClock) {
  const std::string first(1600, '\x01'), second(800, '\x02');  // 100 ms and 50 ms
  const CmpSoundHeader a = Header(first), b = Header(second);
  ASSERT_EQ(Queue(a), noErr);
  ASSERT_EQ(Queue(b), noErr);
  win32test::advanceClock(50);
  EXPECT_EQ(PlayedBytes(), 800u);
  win32test::advanceClock(75);
  const std::vector<qttest::PlayedSound> played = qttest::channelPlayed(channel);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].bytes, first);
  EXPECT_EQ(played[1].bytes, std::string(400, '\x02'));
  EXPECT_EQ(played[1].format, FOUR_CHAR_CODE("twos"));
  EXPECT_EQ(played[1].rate, 8000.0);
  win32test::advanceClock(1000);
  EXPECT_EQ(PlayedBytes(), 2400u);
  const std::vector<qttest::ChannelCommand> received = qttest::channelCommands(channel);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].frames, 800u);
  EXPECT_FALSE(received[0].immediate);
}

TEST_F(SoundManagerTest, ImmediateCommandsActAtOnce) {
  const std::string samples(1600, '\x05');  // 100 ms
  const CmpSoundHeader header = Header(samples);
  long volume = 0;
  EXPECT_EQ(Immediate(getVolumeCmd, 0, reinterpret_cast<long>(&volume)), noErr);
  EXPECT_EQ(volume, 0x01000100) << "full volume in both";
  EXPECT_EQ(Immediate(volumeCmd, 0, 0x00400080), noErr);
  EXPECT_EQ(Immediate(getVolumeCmd, 0, reinterpret_cast<long>(&volume)), noErr);
  EXPECT_EQ(volume, 0x00400080);
  EXPECT_EQ(Immediate(getVolumeCmd, 0, 0), paramErr);

  ASSERT_EQ(Queue(header), noErr);
  win32test::advanceClock(25);
  EXPECT_EQ(Immediate(pauseCmd), noErr);
  win32test::advanceClock(500);
  EXPECT_EQ(PlayedBytes(), 400u) << "paused";
  EXPECT_EQ(Immediate(resumeCmd), noErr);
  win32test::advanceClock(25);
  EXPECT_EQ(PlayedBytes(), 800u);
  ASSERT_EQ(Queue(header), noErr);
  EXPECT_EQ(Immediate(quietCmd), noErr);
  win32test::advanceClock(50);
  EXPECT_EQ(PlayedBytes(), 800u + 800u) << "the first stopped, the queued one started";
  EXPECT_EQ(Immediate(flushCmd), noErr);
  ASSERT_EQ(Queue(header), noErr);
  ASSERT_EQ(Queue(header), noErr);
  EXPECT_EQ(Immediate(flushCmd), noErr);
  win32test::advanceClock(1000);
  EXPECT_EQ(PlayedBytes(), 800u + 1600u) << "the one playing ends, the queued ones were dropped";

  EXPECT_EQ(Immediate(waitCmd, 1000), noErr);  // half a second
  ASSERT_EQ(Queue(header), noErr);
  win32test::advanceClock(499);
  EXPECT_EQ(PlayedBytes(), 2400u) << "held by the wait";
  win32test::advanceClock(51);
  EXPECT_EQ(PlayedBytes(), 2400u + 800u);
}

TEST_F(SoundManagerTest, TheQueueHoldsAHundredAndTwentyEightCommands) {
  const std::string samples(16000, '\0');  // a second each
  const CmpSoundHeader header = Header(samples);
  EXPECT_EQ(Immediate(pauseCmd), noErr);
  const SndCommand command{bufferCmd, 0, reinterpret_cast<long>(&header)};
  for (int i = 0; i < 128; ++i) ASSERT_EQ(SndDoCommand(channel, &command, true), noErr) << i;
  EXPECT_EQ(SndDoCommand(channel, &command, true), queueFull);
  EXPECT_EQ(SndDoCommand(channel, &command, false), queueFull) << "a paused channel makes no room";
  EXPECT_EQ(Immediate(resumeCmd), noErr);
  EXPECT_EQ(SndDoCommand(channel, &command, false), noErr) << "waits, on the clock, for room";
}

TEST_F(SoundManagerTest, HeadersItCannotPlayArePassedOver) {
  const std::string samples(800, '\x03');
  CmpSoundHeader unknown = Header(samples);
  unknown.format = FOUR_CHAR_CODE("ima4");
  CmpSoundHeader good = Header(samples);
  ASSERT_EQ(Queue(unknown), noErr);
  ASSERT_EQ(Queue(good), noErr);
  win32test::advanceClock(100);
  EXPECT_EQ(PlayedBytes(), 800u);
}

TEST_F(SoundManagerTest, TheCaptureIsAWaveFileOfTheSamples) {
  std::string samples;
  for (int i = 0; i < 800; ++i) {
    const int16_t value = static_cast<int16_t>(i * 40 - 16000);
    samples.push_back(static_cast<char>(value >> 8));
    samples.push_back(static_cast<char>(value));
  }
  const CmpSoundHeader header = Header(samples);
  ASSERT_EQ(Queue(header), noErr);
  win32test::advanceClock(200);
  const std::string path = qtfixtures::Scratch("channel capture.wav");
  ASSERT_TRUE(qttest::writeSoundCapture(channel, path));
  const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
  EXPECT_EQ(probe["streams"][0]["codec_name"].text(), "pcm_f32le");
  EXPECT_EQ(probe["streams"][0]["sample_rate"].integer(), 8000);
  EXPECT_DOUBLE_EQ(probe["format"]["duration"].number(), 0.1);
  const std::string decoded =
      qtfixtures::ReadFile(qtfixtures::MadeByFfmpeg("channel capture.f32", "-i '" + path + "' -f f32le"));
  ASSERT_EQ(decoded.size(), 800u * 4);
  for (int i = 0; i < 800; ++i) {
    float value;
    std::memcpy(&value, decoded.data() + 4 * i, 4);
    ASSERT_EQ(value, (i * 40 - 16000) / 32768.0f) << i;
  }
  EXPECT_FALSE(qttest::writeSoundCapture(reinterpret_cast<SndChannelPtr>(0x10), path)) << "nothing played";
}

}  // namespace

namespace {

// What the channel played reaches winmm's wave output as 16-bit PCM, a little-endian copy
// of the big-endian samples, at the buffer's rate; the output closes with the channel.
TEST_F(SoundManagerTest, BuffersGoToTheWaveOutput) {
  std::string samples, pcm;
  for (int i = 0; i < 800; ++i) {
    const int16_t value = static_cast<int16_t>(i * 40 - 16000);
    samples.push_back(static_cast<char>(value >> 8));
    samples.push_back(static_cast<char>(value));
    pcm.push_back(static_cast<char>(value));
    pcm.push_back(static_cast<char>(value >> 8));
  }
  const CmpSoundHeader header = Header(samples);
  EXPECT_EQ(Immediate(volumeCmd, 0, 0x00800100), noErr);
  ASSERT_EQ(Queue(header), noErr);
  EXPECT_EQ(win32test::openWaveOutputs(), 1u);
  win32test::advanceClock(200);
  ASSERT_EQ(SndDisposeChannel(channel, true), noErr);
  channel = nullptr;
  EXPECT_EQ(win32test::openWaveOutputs(), 0u);
  const std::vector<win32test::PlayedWave> played = win32test::playedWaveOutputs();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].format.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(played[0].format.nSamplesPerSec, 8000ul);
  EXPECT_EQ(played[0].format.nChannels, 1);
  EXPECT_EQ(played[0].format.wBitsPerSample, 16);
  ASSERT_EQ(played[0].bytes.size(), pcm.size());
  const auto sample = [](const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  for (size_t i = 0; i < pcm.size(); i += 2) {
    ASSERT_NEAR(sample(played[0].bytes, i), sample(pcm, i), 1) << "sample " << i / 2;
  }
}

}  // namespace
