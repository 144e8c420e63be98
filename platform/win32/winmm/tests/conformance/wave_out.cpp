// The wave output: opening the device for a format (or asking whether it takes one),
// blocks prepared, written, played to their end and marked done, the position in bytes,
// samples and milliseconds, pausing, resetting, and what a block in the queue refuses.
// A machine without a wave output device skips all but the first case (the Windows build
// gives Wine one: ALSA's null device).
#include <windows.h>
#include <mmsystem.h>  // after <windows.h>, as Windows' own header needs

#include <vector>

#include "conformance.h"

namespace {

WAVEFORMATEX Pcm16(WORD channels, DWORD rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(channels * 2);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  return format;
}

constexpr MMRESULT kNoError = MMSYSERR_NOERROR;

TEST(WaveOut, ADeviceNumberBeyondTheDevicesOpensNothing) {
  HWAVEOUT output = reinterpret_cast<HWAVEOUT>(1);
  const WAVEFORMATEX format = Pcm16(1, 8000);
  EXPECT_EQ(waveOutOpen(&output, waveOutGetNumDevs() + 5, &format, 0, 0, CALLBACK_NULL),
            static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
  EXPECT_EQ(waveOutClose(nullptr), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
}

class WaveOutCase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (waveOutGetNumDevs() == 0) GTEST_SKIP() << "this machine has no wave output device";
  }
  void TearDown() override {
    if (output_ != nullptr) {
      EXPECT_EQ(waveOutReset(output_), kNoError);
      for (WAVEHDR& block : blocks_) waveOutUnprepareHeader(output_, &block, sizeof block);
      EXPECT_EQ(waveOutClose(output_), kNoError);
    }
  }
  void Open(const WAVEFORMATEX& format) {
    ASSERT_EQ(waveOutOpen(&output_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), kNoError);
    ASSERT_NE(output_, nullptr);
  }
  // Blocks of silence, `milliseconds` each, at 8000 Hz mono 16-bit.
  void MakeBlocks(size_t count, DWORD milliseconds) {
    samples_.assign(count * 16 * milliseconds, 0);
    blocks_.assign(count, WAVEHDR{});
    for (size_t i = 0; i < count; ++i) {
      blocks_[i].lpData = samples_.data() + i * 16 * milliseconds;
      blocks_[i].dwBufferLength = 16 * milliseconds;
    }
  }
  // Waits until the block is done, reading the position meanwhile, yielding but not
  // sleeping (the blocks that play are a few milliseconds long); false after 5 s.
  bool WaitDone(const WAVEHDR& block) {
    const DWORD start = GetTickCount();
    while ((block.dwFlags & WHDR_DONE) == 0) {
      if (GetTickCount() - start > 5000) return false;
      MMTIME position{};
      position.wType = TIME_BYTES;
      waveOutGetPosition(output_, &position, sizeof position);
      Sleep(0);
    }
    return true;
  }

  HWAVEOUT output_ = nullptr;
  std::vector<char> samples_;
  std::vector<WAVEHDR> blocks_;
};

TEST_F(WaveOutCase, FormatsItTakesAndRefuses) {
  WAVEFORMATEX format = Pcm16(2, 44100);
  EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY), kNoError) << "a query opens nothing";
  format = Pcm16(1, 8000);
  EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY), kNoError);
  format.wFormatTag = 0x7F7F;
  EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY),
            static_cast<MMRESULT>(WAVERR_BADFORMAT));
}

TEST_F(WaveOutCase, BlocksPlayInTurnAndAreMarkedDone) {
  Open(Pcm16(1, 8000));
  MakeBlocks(2, 5);
  for (WAVEHDR& block : blocks_) {
    EXPECT_EQ(waveOutWrite(output_, &block, sizeof block), static_cast<MMRESULT>(WAVERR_UNPREPARED));
    ASSERT_EQ(waveOutPrepareHeader(output_, &block, sizeof block), kNoError);
    EXPECT_EQ(block.dwFlags, WHDR_PREPARED);
  }
  for (WAVEHDR& block : blocks_) ASSERT_EQ(waveOutWrite(output_, &block, sizeof block), kNoError);
  EXPECT_NE(blocks_[1].dwFlags & WHDR_INQUEUE, 0ul);
  EXPECT_EQ(waveOutUnprepareHeader(output_, &blocks_[1], sizeof(WAVEHDR)),
            static_cast<MMRESULT>(WAVERR_STILLPLAYING));
  ASSERT_TRUE(WaitDone(blocks_[1]));
  EXPECT_EQ(blocks_[0].dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE) << "the first before it";
  MMTIME position{};
  position.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(output_, &position, sizeof position), kNoError);
  EXPECT_EQ(position.wType, static_cast<UINT>(TIME_BYTES));
  EXPECT_EQ(position.u.cb, 160ul) << "both blocks";
  position.wType = TIME_SAMPLES;
  ASSERT_EQ(waveOutGetPosition(output_, &position, sizeof position), kNoError);
  EXPECT_EQ(position.u.sample, 80ul);
  for (WAVEHDR& block : blocks_) {
    EXPECT_EQ(waveOutUnprepareHeader(output_, &block, sizeof block), kNoError);
    EXPECT_EQ(block.dwFlags & WHDR_PREPARED, 0ul);
  }
}

TEST_F(WaveOutCase, ResetMarksEveryBlockDone) {
  Open(Pcm16(1, 8000));
  MakeBlocks(3, 1000);
  EXPECT_EQ(waveOutPause(output_), kNoError);
  for (WAVEHDR& block : blocks_) {
    ASSERT_EQ(waveOutPrepareHeader(output_, &block, sizeof block), kNoError);
    ASSERT_EQ(waveOutWrite(output_, &block, sizeof block), kNoError);
  }
  MMTIME position{};
  position.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(output_, &position, sizeof position), kNoError);
  EXPECT_EQ(position.u.cb, 0ul) << "paused before it started";
  EXPECT_EQ(waveOutReset(output_), kNoError);
  for (const WAVEHDR& block : blocks_) EXPECT_EQ(block.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
  ASSERT_EQ(waveOutGetPosition(output_, &position, sizeof position), kNoError);
  EXPECT_EQ(position.u.cb, 0ul);
  EXPECT_EQ(waveOutRestart(output_), kNoError);
}

TEST_F(WaveOutCase, BadArguments) {
  Open(Pcm16(1, 8000));
  WAVEHDR block{};
  EXPECT_EQ(waveOutPrepareHeader(output_, nullptr, sizeof block), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  EXPECT_EQ(waveOutPrepareHeader(output_, &block, sizeof block - 4), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  EXPECT_EQ(waveOutGetPosition(output_, nullptr, sizeof(MMTIME)), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  EXPECT_EQ(waveOutPause(nullptr), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
}

}  // namespace
