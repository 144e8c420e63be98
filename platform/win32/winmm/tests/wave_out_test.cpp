// The simulated wave output through its test controls: blocks played on the virtual clock
// in whole frames, what each output played kept after it closed, failures of the failable
// calls, and the count of open outputs.
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include <win32_test_machine.h>

#include "test_support.h"

namespace {

class WaveOut : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    win32test::useVirtualClock(1000);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 8000;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 32000;
  }
  void TearDown() override {
    EXPECT_EQ(win32test::openWaveOutputs(), 0u) << "wave outputs left open";
    Win32Test::TearDown();
  }
  WAVEFORMATEX format{};
};

TEST_F(WaveOut, BlocksPlayByTheClockInWholeFrames) {
  HWAVEOUT output = nullptr;
  ASSERT_EQ(waveOutOpen(&output, 0, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(win32test::openWaveOutputs(), 1u);
  std::string first(3200, 'a'), second(1602, 'b');  // 100 ms; 50 ms and half a frame
  WAVEHDR blocks[2] = {};
  blocks[0].lpData = first.data();
  blocks[0].dwBufferLength = 3200;
  blocks[1].lpData = second.data();
  blocks[1].dwBufferLength = 1602;
  for (WAVEHDR& block : blocks) {
    ASSERT_EQ(waveOutPrepareHeader(output, &block, sizeof block), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(output, &block, sizeof block), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(waveOutClose(output), static_cast<MMRESULT>(WAVERR_STILLPLAYING)) << "blocks in its queue";
  HWAVEOUT none = reinterpret_cast<HWAVEOUT>(1);
  EXPECT_EQ(waveOutOpen(&none, 0, nullptr, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  win32test::advanceClock(30);
  MMTIME position{};
  position.wType = TIME_MS;
  ASSERT_EQ(waveOutGetPosition(output, &position, sizeof position), MMSYSERR_NOERROR);
  EXPECT_EQ(position.u.ms, 30ul);
  EXPECT_EQ(blocks[0].dwFlags & WHDR_DONE, 0ul);
  win32test::advanceClock(100);
  ASSERT_EQ(waveOutGetPosition(output, &position, sizeof position), MMSYSERR_NOERROR);
  EXPECT_NE(blocks[0].dwFlags & WHDR_DONE, 0ul);
  EXPECT_EQ(blocks[1].dwFlags & WHDR_DONE, 0ul);
  EXPECT_EQ(waveOutPause(output), MMSYSERR_NOERROR);
  win32test::advanceClock(1000);
  ASSERT_EQ(waveOutRestart(output), MMSYSERR_NOERROR);
  win32test::advanceClock(20);
  position.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(output, &position, sizeof position), MMSYSERR_NOERROR);
  EXPECT_EQ(position.u.cb, 3200ul + 1600ul) << "its whole frames";
  EXPECT_NE(blocks[1].dwFlags & WHDR_DONE, 0ul);
  for (WAVEHDR& block : blocks) ASSERT_EQ(waveOutUnprepareHeader(output, &block, sizeof block), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutClose(output), MMSYSERR_NOERROR);

  const std::vector<win32test::PlayedWave> played = win32test::playedWaveOutputs();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].format.nSamplesPerSec, 8000ul);
  EXPECT_EQ(played[0].bytes, first + second.substr(0, 1600));
}

TEST_F(WaveOut, FailuresChangeNothing) {
  win32test::failCall("waveOutOpen", 1);
  HWAVEOUT output = reinterpret_cast<HWAVEOUT>(1);
  EXPECT_EQ(waveOutOpen(&output, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOMEM);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(win32test::openWaveOutputs(), 0u);
  ASSERT_EQ(waveOutOpen(&output, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  std::string samples(400, 'x');
  WAVEHDR block{};
  block.lpData = samples.data();
  block.dwBufferLength = 400;
  win32test::failCall("waveOutPrepareHeader", 1);
  EXPECT_EQ(waveOutPrepareHeader(output, &block, sizeof block), MMSYSERR_NOMEM);
  EXPECT_EQ(block.dwFlags, 0ul);
  ASSERT_EQ(waveOutPrepareHeader(output, &block, sizeof block), MMSYSERR_NOERROR);
  win32test::failCall("waveOutWrite", 1);
  EXPECT_EQ(waveOutWrite(output, &block, sizeof block), MMSYSERR_NOMEM);
  EXPECT_EQ(block.dwFlags, WHDR_PREPARED);
  EXPECT_EQ(waveOutUnprepareHeader(output, &block, sizeof block), MMSYSERR_NOERROR);
  HWAVEOUT other = nullptr;
  EXPECT_EQ(waveOutOpen(&other, 0, &format, 0, 0, 0x00030000), MMSYSERR_INVALFLAG) << "callbacks are not kept";
  EXPECT_EQ(waveOutClose(output), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(output), MMSYSERR_INVALHANDLE);
}

}  // namespace
