// A sound channel's line to winmm's wave output: each buffer the channel starts is written
// to the output as 16-bit PCM at its rate (rounded to whole hertz) and channel count, the
// output opened again when those change; the channel's volume is the output's. Without a
// wave output device the channel plays into nothing, on its own clock all the same.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <deque>
#include <memory>
#include <vector>

#include "sound/channels.h"

namespace qtimpl {

class WaveLine {
 public:
  WaveLine() = default;
  ~WaveLine() { Close(); }
  WaveLine(const WaveLine&) = delete;
  WaveLine& operator=(const WaveLine&) = delete;

  // A buffer's frames to play from now: `frames` frames of `sound`'s format at `samples`.
  void Play(const PlayedSound& sound, const char* samples, unsigned long frames);
  // The Sound Manager's volume: left in the low 16 bits, right in the high, 0x0100 full.
  void SetVolume(long volume);
  void Pause();
  void Resume();
  // What was written stops at once.
  void Stop();
  // The blocks the output has played are given back.
  void Reclaim();
  void Close();

 private:
  struct Block {
    WAVEHDR header{};
    std::vector<char> bytes;
  };
  bool Open(unsigned channels, DWORD rate);

  HWAVEOUT output_ = nullptr;
  WAVEFORMATEX format_{};
  DWORD volume_ = 0xFFFFFFFF;
  bool paused_ = false;
  std::deque<std::unique_ptr<Block>> blocks_;
};

}  // namespace qtimpl
