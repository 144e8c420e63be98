// QTSoundOutputKZV through the host: the channel it makes, the commands it sends (what the
// channel received, through the test controls), the rate table and frame counts of the
// headers it queues, and a played sine read back from the channel's capture by ffmpeg.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "qt_core_test.h"

namespace kzvqtcore {
namespace {

class SoundOutputTest : public QTCoreTest {
 protected:
  SndChannelPtr ChannelOf(const Value& output) {
    return reinterpret_cast<SndChannelPtr>(static_cast<intptr_t>(Get(output, "Handle").integer()));
  }
  std::vector<qttest::ChannelCommand> Commands(const Value& output) {
    return qttest::channelCommands(ChannelOf(output));
  }
  Value Block(const std::string& bytes) {
    const ObjectRef block = host().memoryBlock(static_cast<int32_t>(bytes.size()));
    std::memcpy(host().memoryBlockBytes(block), bytes.data(), bytes.size());
    return Value(block);
  }
  int32_t LastError(const Value& output) { return Get(output, "Lasterror").integer(); }
};

TEST_F(SoundOutputTest, ANewObjectHasAMonoChannel) {
  const Value output = New("QTSoundOutputKZV");
  EXPECT_EQ(Get(output, "SampleRate").integer(), 44100);
  EXPECT_EQ(Get(output, "ChannelCount").integer(), 1);
  EXPECT_EQ(Get(output, "Format").text(), "fl32");
  EXPECT_EQ(LastError(output), 0);
  EXPECT_NE(Get(output, "Handle").integer(), 0);
  EXPECT_EQ(qttest::liveSoundChannels(), atStart_.soundChannels + 1);
  EXPECT_EQ(qttest::callsOf("SndManagerStatus"), 1u);
  EXPECT_TRUE(Commands(output).empty());
  const std::pair<const char*, const char*> constants[] = {
      {"kFloat32Format", "fl32"},           {"kFloat64Format", "fl64"},
      {"kInteger32BigEndianFormat", "in32"}, {"kInteger32LittleEndianFormat", "23ni"},
      {"kInteger16BigEndianFormat", "twos"}, {"kInteger16LittleEndianFormat", "sowt"},
  };
  for (const auto& [name, code] : constants) EXPECT_EQ(Get(output, name).text(), code) << name;
  Call(output, "Close");
  EXPECT_EQ(qttest::liveSoundChannels(), atStart_.soundChannels);
}

TEST_F(SoundOutputTest, AFailedChannelLeavesNone) {
  qttest::failCall("SndNewChannel", 1, {badChannel});
  const Value output = New("QTSoundOutputKZV");
  EXPECT_EQ(Get(output, "Handle").integer(), 0);
  EXPECT_EQ(LastError(output), badChannel);
  Call(output, "Pause");
  EXPECT_EQ(LastError(output), -1);
}

TEST_F(SoundOutputTest, TheRateTableRows) {
  const struct {
    int32_t requested;
    UnsignedFixed fixed;
    double rate;
  } rows[] = {
      {96000, 0xBB800000, 48000.0}, {48000, 0xBB800000, 48000.0},     {44100, 0xAC440000, 44100.0},
      {44000, 0xAC440000, 44100.0}, {32000, 0x7D000000, 32000.0},     {22300, 0x56EE8BA3, 22254.54545},
      {22100, 0x56220000, 22050.0}, {16000, 0x3E800000, 16000.0},     {11127, 0x2B7745D1, 11127.27273},
      {11100, 0x2B110000, 11025.0}, {11000, 0x1F400000, 8000.0},      {-5, 0x1F400000, 8000.0},
  };
  const Value output = New("QTSoundOutputKZV");
  const Value block = Block(std::string(64, '\0'));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.requested);
    Set(output, "SampleRate", row.requested);
    Call(output, "Play", {block, 64});
    EXPECT_EQ(LastError(output), 0);
    const qttest::ChannelCommand played = Commands(output).back();
    EXPECT_EQ(played.rate, row.fixed);
    EXPECT_DOUBLE_EQ(played.extendedRate, row.rate);
  }
  Call(output, "Close");
}

TEST_F(SoundOutputTest, TheHeaderAnnouncesItsFrames) {
  const struct {
    const char* format;
    int32_t channels;
    unsigned long frames;
    unsigned short sampleSize;
  } cases[] = {
      {"twos", 2, 250, 16}, {"fl32", 1, 250, 32}, {"fl64", 1, 125, 64},
      {"sowt", 1, 500, 16}, {"raw ", 2, 500, 8},  {"in32", 3, 83, 32},
  };
  const Value output = New("QTSoundOutputKZV");
  const Value block = Block(std::string(1000, '\0'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Set(output, "Format", Text(c.format));
    Set(output, "ChannelCount", c.channels);
    Call(output, "Play", {block, 1000});
    EXPECT_EQ(LastError(output), 0);
    const qttest::ChannelCommand played = Commands(output).back();
    EXPECT_FALSE(played.immediate) << "queued";
    EXPECT_EQ(played.command.cmd, bufferCmd);
    EXPECT_EQ(played.frames, c.frames);
    EXPECT_EQ(played.sampleSize, c.sampleSize);
    EXPECT_EQ(played.channels, static_cast<unsigned long>(c.channels));
    EXPECT_EQ(played.format, FOUR_CHAR_CODE(reinterpret_cast<const char(&)[5]>(*c.format)));
    EXPECT_EQ(played.encode, cmpSH);
    EXPECT_EQ(played.baseFrequency, 127);
    EXPECT_EQ(played.compressionID, -1);
  }
  Call(output, "Close");
}

TEST_F(SoundOutputTest, APlayWithoutFramesQueuesNothing) {
  const Value output = New("QTSoundOutputKZV");
  const Value block = Block(std::string(100, '\0'));
  const struct {
    const char* what;
    int32_t channels;
    Value buffer;
    int32_t size;
  } cases[] = {
      {"no channels", 0, block, 100},
      {"negative channels", -2, block, 100},
      {"a negative size", 1, block, -4},
      {"no memoryblock", 1, Value::nil(), 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Set(output, "ChannelCount", c.channels);
    Set(output, "Lasterror", 0);
    Call(output, "Play", {c.buffer, c.size});
    EXPECT_EQ(LastError(output), -1);
  }
  EXPECT_TRUE(Commands(output).empty());

  Set(output, "ChannelCount", 1);
  Call(output, "Play", {block, 4000});
  EXPECT_EQ(Commands(output).back().frames, 25u) << "a size past the memoryblock is cut at its end";
  Call(output, "Close");
}

TEST_F(SoundOutputTest, ImmediateCommands) {
  const Value output = New("QTSoundOutputKZV");
  Call(output, "SetVolume", {0x100, 0x80});
  EXPECT_EQ(LastError(output), 0);
  std::vector<Value> volume = {7, 7};
  host().call(output, "GetVolume", volume);
  EXPECT_EQ(LastError(output), 0);
  EXPECT_EQ(volume[0].integer(), 0x100);
  EXPECT_EQ(volume[1].integer(), 0x80);
  Call(output, "SetVolume", {0xFFFF, 0x1FFFF});
  host().call(output, "GetVolume", volume);
  EXPECT_EQ(volume[0].integer(), 0xFFFF) << "unsigned";
  EXPECT_EQ(volume[1].integer(), 0xFFFF);
  Call(output, "Wait", {1.5});
  Call(output, "Wait", {40.0});
  for (const char* method : {"Pause", "Resume", "Quiet", "Flush"}) Call(output, method);

  const struct {
    unsigned short cmd;
    short param1;
    long param2;
  } expected[] = {
      {volumeCmd, 0, 0x00800100}, {getVolumeCmd, 0, 0}, {volumeCmd, 0, static_cast<long>(0xFFFFFFFF)},
      {getVolumeCmd, 0, 0},       {waitCmd, 3000, 0},   {waitCmd, 14464, 0},
      {pauseCmd, 0, 0},           {resumeCmd, 0, 0},    {quietCmd, 0, 0},
      {flushCmd, 0, 0},
  };
  const std::vector<qttest::ChannelCommand> commands = Commands(output);
  ASSERT_EQ(commands.size(), std::size(expected));
  for (size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(commands[i].immediate);
    EXPECT_EQ(commands[i].command.cmd, expected[i].cmd);
    EXPECT_EQ(commands[i].command.param1, expected[i].param1);
    if (expected[i].cmd != getVolumeCmd) {
      EXPECT_EQ(commands[i].command.param2, expected[i].param2);
    }
  }
  EXPECT_NE(commands[1].command.param2, 0) << "the address of the result";
  Call(output, "Close");
}

TEST_F(SoundOutputTest, EveryMethodAfterCloseFails) {
  const Value output = New("QTSoundOutputKZV");
  Call(output, "Close");
  EXPECT_EQ(Get(output, "Handle").integer(), 0);
  EXPECT_TRUE(Get(output, "Format").isNil());
  const Value block = Block("abcd");
  const std::pair<const char*, std::vector<Value>> calls[] = {
      {"SetVolume", {1, 1}}, {"Wait", {1.0}}, {"Pause", {}}, {"Resume", {}},
      {"Quiet", {}},         {"Flush", {}},   {"Play", {block, 4}},
  };
  for (const auto& [method, args] : calls) {
    Set(output, "Lasterror", 0);
    Call(output, method, args);
    EXPECT_EQ(LastError(output), -1) << method;
  }
  std::vector<Value> volume = {7, 7};
  host().call(output, "GetVolume", volume);
  EXPECT_EQ(LastError(output), -1);
  EXPECT_EQ(volume[0].integer(), -1);
  EXPECT_EQ(volume[1].integer(), -1);
  Call(output, "Close");
}

// Samples of a 440 Hz sine at 8000 Hz as big-endian 32-bit floats.
std::string Sine(int frames, std::vector<float>& values) {
  std::string bytes;
  for (int i = 0; i < frames; ++i) {
    const float value = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * i / 8000.0));
    values.push_back(value);
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(bits >> shift));
  }
  return bytes;
}

TEST_F(SoundOutputTest, APlayedSineComesOutOfTheCapture) {
  std::vector<float> values;
  const Value block = Block(Sine(4000, values));  // half a second
  const Value output = New("QTSoundOutputKZV");
  Set(output, "SampleRate", 8000);
  Call(output, "Play", {block, 16000});
  Call(output, "Play", {block, 16000});
  EXPECT_EQ(LastError(output), 0);
  const SndChannelPtr channel = ChannelOf(output);
  win32test::advanceClock(250);
  std::vector<qttest::PlayedSound> played = qttest::channelPlayed(channel);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].bytes.size(), 2000u * 4) << "a quarter of a second by the clock";
  win32test::advanceClock(1000);
  played = qttest::channelPlayed(channel);
  ASSERT_EQ(played.size(), 2u) << "both buffers, one after the other";
  EXPECT_EQ(played[1].bytes.size(), 4000u * 4);

  const std::string wave = qtfixtures::Scratch("sine capture.wav");
  ASSERT_TRUE(qttest::writeSoundCapture(channel, wave));
  Call(output, "Close");

  const qtfixtures::Json probe = qtfixtures::ProbeJson(wave);
  const qtfixtures::Json& stream = probe["streams"][0];
  EXPECT_EQ(stream["codec_name"].text(), "pcm_f32le");
  EXPECT_EQ(stream["sample_rate"].integer(), 8000);
  EXPECT_EQ(stream["channels"].integer(), 1);
  EXPECT_DOUBLE_EQ(probe["format"]["duration"].number(), 1.0);

  const std::string raw = qtfixtures::MadeByFfmpeg("sine capture.f32", "-i '" + wave + "' -f f32le -c:a pcm_f32le");
  const std::string decoded = qtfixtures::ReadFile(raw);
  ASSERT_EQ(decoded.size(), 8000u * 4);
  for (int i = 0; i < 8000; ++i) {
    float sample;
    std::memcpy(&sample, decoded.data() + 4 * i, sizeof sample);
    ASSERT_EQ(sample, values[i % 4000]) << "sample " << i;
  }
}

TEST_F(SoundOutputTest, PauseHoldsAndQuietEnds) {
  std::vector<float> values;
  const Value block = Block(Sine(800, values));  // a tenth of a second
  const Value output = New("QTSoundOutputKZV");
  Set(output, "SampleRate", 8000);
  Call(output, "Play", {block, 3200});
  win32test::advanceClock(25);
  Call(output, "Pause");
  win32test::advanceClock(1000);
  const SndChannelPtr channel = ChannelOf(output);
  EXPECT_EQ(qttest::channelPlayed(channel).at(0).bytes.size(), 200u * 4) << "paused after 25 ms";
  Call(output, "Resume");
  win32test::advanceClock(25);
  EXPECT_EQ(qttest::channelPlayed(channel).at(0).bytes.size(), 400u * 4);
  Call(output, "Quiet");
  win32test::advanceClock(1000);
  EXPECT_EQ(qttest::channelPlayed(channel).at(0).bytes.size(), 400u * 4) << "quieted";

  Call(output, "Wait", {0.5});
  Call(output, "Play", {block, 3200});
  win32test::advanceClock(400);
  EXPECT_EQ(qttest::channelPlayed(channel).size(), 1u) << "held by the wait";
  win32test::advanceClock(200);
  EXPECT_EQ(qttest::channelPlayed(channel).size(), 2u);
  Call(output, "Flush");
  Call(output, "Close");
}

}  // namespace
}  // namespace kzvqtcore
