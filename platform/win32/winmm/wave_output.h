// The simulated wave output device: each open output's format, the blocks written to it in
// their order, and the bytes it has played of them, on the tick clock.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "common/shared_state.h"

namespace win32::winmm {

struct WaveOutput {
  WAVEFORMATEX format{};
  DWORD volume = 0xFFFFFFFF;
  bool paused = false;
  std::deque<LPWAVEHDR> queue;  // written and not yet done, the one playing first
  DWORD playedOfFirst = 0;      // bytes of the first block played
  DWORD position = 0;           // bytes played since opened or reset
  DWORD seen = 0;               // the tick count the output was last brought to
  double carry = 0;             // bytes due but not a whole block's frame yet
  std::string played;           // every byte it played, for the test controls
};

struct WaveDevice {
  bool present = true;
  std::map<std::uintptr_t, WaveOutput> outputs;
  std::uintptr_t nextHandle = 0x5A000;
  std::vector<std::pair<WAVEFORMATEX, std::string>> closed;  // what each closed output played

  void reset();
};

extern const SharedState<WaveDevice> waveDevice;

}  // namespace win32::winmm
