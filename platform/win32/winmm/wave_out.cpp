// The wave output device, simulated: blocks written to an open output play one after
// another at the format's bytes a second, on the tick clock, and are marked done once
// played. The device moves on whenever a wave output function is called on it (a program
// that waits for a block reads its position, or its flags after any call). Only outputs
// without a callback (CALLBACK_NULL) are opened.
#include <algorithm>
#include <cstring>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/system_library.h"
#include "win32_seam/machine.h"
#include "winmm/wave_output.h"

namespace win32::winmm {

void WaveDevice::reset() {
  present = true;
  closed.clear();
}

const SharedState<WaveDevice> waveDevice([](WaveDevice& device) { device.reset(); });

}  // namespace win32::winmm

namespace {

using win32::Failable;
using win32::winmm::WaveDevice;
using win32::winmm::waveDevice;
using win32::winmm::WaveOutput;

bool PlayableFormat(const WAVEFORMATEX& format) {
  const bool pcm = format.wFormatTag == WAVE_FORMAT_PCM &&
                   (format.wBitsPerSample == 8 || format.wBitsPerSample == 16 || format.wBitsPerSample == 24 ||
                    format.wBitsPerSample == 32);
  const bool floats = format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && format.wBitsPerSample == 32;
  return (pcm || floats) && format.nChannels >= 1 && format.nChannels <= 8 && format.nSamplesPerSec >= 1000 &&
         format.nSamplesPerSec <= 384000 && format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 &&
         format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

// The output brought to the tick count now: whole frames played, blocks done in turn.
void Advance(WaveOutput& output) {
  const DWORD now = GetTickCount();
  const DWORD elapsed = now - output.seen;
  output.seen = now;
  if (output.paused || output.queue.empty()) {
    output.carry = 0;
    return;
  }
  output.carry += static_cast<double>(elapsed) * output.format.nAvgBytesPerSec / 1000.0;
  const DWORD frame = output.format.nBlockAlign;
  while (!output.queue.empty()) {
    WAVEHDR& block = *output.queue.front();
    // A block whose length is no whole number of frames plays its whole frames.
    const DWORD whole = block.dwBufferLength - block.dwBufferLength % frame;
    const DWORD left = whole - output.playedOfFirst;
    const DWORD due = std::min<DWORD>(left, static_cast<DWORD>(output.carry / frame) * frame);
    output.played.append(block.lpData + output.playedOfFirst, due);
    output.playedOfFirst += due;
    output.position += due;
    output.carry -= due;
    if (output.playedOfFirst < whole) break;
    block.dwFlags = (block.dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    output.queue.pop_front();
    output.playedOfFirst = 0;
  }
  if (output.queue.empty()) output.carry = 0;
}

// A call on an open output, brought to now first.
template <typename Body>
MMRESULT OutputCall(HWAVEOUT hwo, const Body& body) {
  return win32::guarded(static_cast<MMRESULT>(MMSYSERR_NOMEM), [&]() -> MMRESULT {
    const auto device = waveDevice.lock();
    const auto found = device->outputs.find(reinterpret_cast<std::uintptr_t>(hwo));
    if (found == device->outputs.end()) return MMSYSERR_INVALHANDLE;
    Advance(found->second);
    return body(*device, found);
  });
}

using Found = std::map<std::uintptr_t, WaveOutput>::iterator;

bool IsHeader(LPWAVEHDR pwh, UINT cbwh) { return pwh != nullptr && cbwh >= sizeof(WAVEHDR); }

}  // namespace

extern "C" {

UINT WINAPI waveOutGetNumDevs(void) { return waveDevice.lock()->present ? 1 : 0; }

MMRESULT WINAPI waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, LPCWAVEFORMATEX pwfx, DWORD_PTR, DWORD_PTR,
                            DWORD fdwOpen) {
  return win32::guarded(static_cast<MMRESULT>(MMSYSERR_NOMEM), [&]() -> MMRESULT {
    const bool query = (fdwOpen & WAVE_FORMAT_QUERY) != 0;
    if (phwo != nullptr && !query) *phwo = nullptr;
    const auto device = waveDevice.lock();
    if (const auto failure = win32::failureOf(Failable::waveOutOpen)) return static_cast<MMRESULT>(failure->error);
    if (!device->present || (uDeviceID != WAVE_MAPPER && uDeviceID != 0)) return MMSYSERR_BADDEVICEID;
    if (pwfx == nullptr || (phwo == nullptr && !query)) return MMSYSERR_INVALPARAM;
    if ((fdwOpen & CALLBACK_TYPEMASK) != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
    if (!PlayableFormat(*pwfx)) return WAVERR_BADFORMAT;
    if (query) return MMSYSERR_NOERROR;
    std::uintptr_t handle = device->nextHandle;
    while (device->outputs.count(handle) != 0) handle += 4;
    WaveOutput& output = device->outputs[handle];
    output.format = *pwfx;
    output.format.cbSize = 0;
    output.seen = GetTickCount();
    device->nextHandle = handle + 4;
    *phwo = reinterpret_cast<HWAVEOUT>(handle);
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI waveOutClose(HWAVEOUT hwo) {
  return OutputCall(hwo, [](WaveDevice& device, Found found) -> MMRESULT {
    if (!found->second.queue.empty()) return WAVERR_STILLPLAYING;
    device.closed.emplace_back(found->second.format, std::move(found->second.played));
    device.outputs.erase(found);
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
  return OutputCall(hwo, [&](WaveDevice&, Found) -> MMRESULT {
    if (!IsHeader(pwh, cbwh)) return MMSYSERR_INVALPARAM;
    if (const auto failure = win32::failureOf(Failable::waveOutPrepareHeader)) {
      return static_cast<MMRESULT>(failure->error);
    }
    pwh->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
  return OutputCall(hwo, [&](WaveDevice&, Found) -> MMRESULT {
    if (!IsHeader(pwh, cbwh)) return MMSYSERR_INVALPARAM;
    if ((pwh->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
    pwh->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
  return OutputCall(hwo, [&](WaveDevice&, Found found) -> MMRESULT {
    if (!IsHeader(pwh, cbwh)) return MMSYSERR_INVALPARAM;
    if ((pwh->dwFlags & WHDR_PREPARED) == 0) return WAVERR_UNPREPARED;
    if ((pwh->dwFlags & WHDR_INQUEUE) != 0) return WAVERR_STILLPLAYING;
    if (const auto failure = win32::failureOf(Failable::waveOutWrite)) return static_cast<MMRESULT>(failure->error);
    WaveOutput& output = found->second;
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    output.queue.push_back(pwh);
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI waveOutPause(HWAVEOUT hwo) {
  return OutputCall(hwo, [](WaveDevice&, Found found) -> MMRESULT {
    found->second.paused = true;
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI waveOutRestart(HWAVEOUT hwo) {
  return OutputCall(hwo, [](WaveDevice&, Found found) -> MMRESULT {
    found->second.paused = false;
    return MMSYSERR_NOERROR;
  });
}

// Every block is done at once, the position back to 0; a paused output stays paused.
MMRESULT WINAPI waveOutReset(HWAVEOUT hwo) {
  return OutputCall(hwo, [](WaveDevice&, Found found) -> MMRESULT {
    WaveOutput& output = found->second;
    for (LPWAVEHDR block : output.queue) block->dwFlags = (block->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    output.queue.clear();
    output.playedOfFirst = 0;
    output.position = 0;
    output.carry = 0;
    return MMSYSERR_NOERROR;
  });
}

// In bytes, samples or milliseconds; any other kind is answered in bytes.
MMRESULT WINAPI waveOutGetPosition(HWAVEOUT hwo, LPMMTIME pmmt, UINT cbmmt) {
  return OutputCall(hwo, [&](WaveDevice&, Found found) -> MMRESULT {
    if (pmmt == nullptr || cbmmt < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
    const WaveOutput& output = found->second;
    switch (pmmt->wType) {
      case TIME_SAMPLES:
        pmmt->u.sample = output.position / output.format.nBlockAlign;
        break;
      case TIME_MS:
        pmmt->u.ms = static_cast<DWORD>(uint64_t{output.position} * 1000 / output.format.nAvgBytesPerSec);
        break;
      default:
        pmmt->wType = TIME_BYTES;
        pmmt->u.cb = output.position;
        break;
    }
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI waveOutGetVolume(HWAVEOUT hwo, LPDWORD pdwVolume) {
  return OutputCall(hwo, [&](WaveDevice&, Found found) -> MMRESULT {
    if (pdwVolume == nullptr) return MMSYSERR_INVALPARAM;
    *pdwVolume = found->second.volume;
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume) {
  return OutputCall(hwo, [&](WaveDevice&, Found found) -> MMRESULT {
    found->second.volume = dwVolume;
    return MMSYSERR_NOERROR;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary winmmWaveOut("WINMM", {
    WIN32_EXPORT(waveOutGetNumDevs),
    WIN32_EXPORT(waveOutOpen),
    WIN32_EXPORT(waveOutClose),
    WIN32_EXPORT(waveOutPrepareHeader),
    WIN32_EXPORT(waveOutUnprepareHeader),
    WIN32_EXPORT(waveOutWrite),
    WIN32_EXPORT(waveOutPause),
    WIN32_EXPORT(waveOutRestart),
    WIN32_EXPORT(waveOutReset),
    WIN32_EXPORT(waveOutGetPosition),
    WIN32_EXPORT(waveOutGetVolume),
    WIN32_EXPORT(waveOutSetVolume),
});

}  // namespace

namespace win32::seam {

std::size_t openWaveOutputs() { return waveDevice.lock()->outputs.size(); }

std::vector<std::pair<WAVEFORMATEX, std::string>> playedWaveOutputs() {
  const auto device = waveDevice.lock();
  auto played = device->closed;
  for (auto& [handle, output] : device->outputs) {
    Advance(output);
    played.emplace_back(output.format, output.played);
  }
  return played;
}

}  // namespace win32::seam
