#include "sound/wave_line.h"

#include <algorithm>
#include <cmath>

#include "sound/samples.h"

namespace qtimpl {

namespace {

// 8.8 fixed point to the wave output's 16 bits, full volume (0x0100) and above as 0xFFFF.
DWORD WaveVolume(unsigned volume) { return std::min<DWORD>(volume * 0xFFFF / 0x100, 0xFFFF); }

}  // namespace

bool WaveLine::Open(unsigned channels, DWORD rate) {
  if (output_ != nullptr && format_.nChannels == channels && format_.nSamplesPerSec == rate) return true;
  Close();
  format_ = {};
  format_.wFormatTag = WAVE_FORMAT_PCM;
  format_.nChannels = static_cast<WORD>(channels);
  format_.nSamplesPerSec = rate;
  format_.wBitsPerSample = 16;
  format_.nBlockAlign = static_cast<WORD>(2 * channels);
  format_.nAvgBytesPerSec = rate * format_.nBlockAlign;
  if (waveOutOpen(&output_, WAVE_MAPPER, &format_, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    output_ = nullptr;
    return false;
  }
  waveOutSetVolume(output_, volume_);
  if (paused_) waveOutPause(output_);
  return true;
}

void WaveLine::Play(const PlayedSound& sound, const char* samples, unsigned long frames) {
  Reclaim();
  const auto rate = static_cast<DWORD>(std::lround(sound.rate));
  if (!Open(sound.channels, rate)) return;
  auto block = std::make_unique<Block>();
  const unsigned width = (sound.sampleBits + 7) / 8;
  const size_t count = static_cast<size_t>(frames) * sound.channels;
  block->bytes.resize(count * 2);
  const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
  for (size_t i = 0; i < count; ++i) {
    const float value = std::clamp(SampleValue(sound.format, bytes + i * width), -1.0f, 1.0f);
    const auto pcm = static_cast<int16_t>(std::lround(value * 32767.0f));
    block->bytes[2 * i] = static_cast<char>(pcm & 0xFF);
    block->bytes[2 * i + 1] = static_cast<char>(pcm >> 8);
  }
  block->header.lpData = block->bytes.data();
  block->header.dwBufferLength = static_cast<DWORD>(block->bytes.size());
  if (waveOutPrepareHeader(output_, &block->header, sizeof block->header) != MMSYSERR_NOERROR) return;
  if (waveOutWrite(output_, &block->header, sizeof block->header) != MMSYSERR_NOERROR) {
    waveOutUnprepareHeader(output_, &block->header, sizeof block->header);
    return;
  }
  blocks_.push_back(std::move(block));
}

void WaveLine::SetVolume(long volume) {
  const auto both = static_cast<unsigned long>(volume);
  volume_ = WaveVolume(both & 0xFFFF) | WaveVolume(both >> 16) << 16;
  if (output_ != nullptr) waveOutSetVolume(output_, volume_);
}

void WaveLine::Pause() {
  paused_ = true;
  if (output_ != nullptr) waveOutPause(output_);
}

void WaveLine::Resume() {
  paused_ = false;
  if (output_ != nullptr) waveOutRestart(output_);
}

void WaveLine::Stop() {
  if (output_ != nullptr) waveOutReset(output_);
  Reclaim();
}

// The output's position is read first, which moves a simulated output on to now.
void WaveLine::Reclaim() {
  if (output_ == nullptr) return;
  MMTIME position{};
  position.wType = TIME_BYTES;
  waveOutGetPosition(output_, &position, sizeof position);
  while (!blocks_.empty() && (blocks_.front()->header.dwFlags & WHDR_DONE) != 0) {
    waveOutUnprepareHeader(output_, &blocks_.front()->header, sizeof(WAVEHDR));
    blocks_.pop_front();
  }
}

void WaveLine::Close() {
  if (output_ == nullptr) return;
  waveOutReset(output_);
  Reclaim();
  waveOutClose(output_);
  output_ = nullptr;
}

}  // namespace qtimpl
