// The Sound Manager's sampled-sound channels on the tick clock. A channel works through its
// queue whenever the Sound Manager is called and whenever a test control looks at it: a
// buffer plays for as long as its frames last at its rate, a wait holds the queue for its
// half-milliseconds, a paused channel's time stands still. Immediate commands act at once.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "library.h"
#include "objects.h"
#include "seam_parts.h"
#include "sound/channels.h"
#include "sound/wave_line.h"

namespace qtimpl {

// The queue's length, as a new channel has it.
constexpr size_t kQueueLength = 128;
constexpr long kFullVolume = 0x01000100;

struct Playing {
  PlayedSound sound{};      // what of the buffer has played so far
  const char* samples = nullptr;
  unsigned long frames = 0;
  unsigned long played = 0;
  double startedAt = 0;     // channel time in milliseconds
};

struct Channel {
  unsigned number = 0;       // channels made before it in the process, plus one
  long init = 0;
  long volume = kFullVolume;
  bool paused = false;
  double time = 0;           // milliseconds the channel has run, pauses left out
  DWORD seen = 0;            // the tick count its time was last brought to
  double waitUntil = 0;      // a wait's end, in channel time
  std::deque<SndCommand> queue;
  std::unique_ptr<Playing> playing;
  std::vector<ChannelCommand> received;
  std::vector<PlayedSound> played;
  WaveLine wave;
};

namespace {

ObjectTable<Channel>& channels() { return processWide<ObjectTable<Channel>>(); }

Channel& ChannelOf(SndChannelPtr channel) {
  Channel* found = channels().find(channel);
  Check(found != nullptr, badChannel);
  return *found;
}

unsigned BytesPerSample(unsigned bits) { return (bits + 7) / 8; }

// An 80-bit extended number's value.
double ExtendedValue(const extended80& number) {
  const unsigned exponent = (number.bytes[0] & 0x7F) << 8 | number.bytes[1];
  uint64_t mantissa = 0;
  for (int i = 2; i < 10; ++i) mantissa = mantissa << 8 | number.bytes[i];
  if (exponent == 0 && mantissa == 0) return 0;
  const double value = std::ldexp(static_cast<double>(mantissa), static_cast<int>(exponent) - 16383 - 63);
  return (number.bytes[0] & 0x80) != 0 ? -value : value;
}

// The sample format of a header: a compressed-format header names it; a standard one holds
// 8-bit offset samples.
struct HeaderFacts {
  OSType format;
  unsigned channels;
  unsigned bits;
  unsigned long frames;
  double rate;
};

bool KnownFormat(OSType format) {
  for (OSType known : {FOUR_CHAR_CODE("raw "), FOUR_CHAR_CODE("twos"), FOUR_CHAR_CODE("sowt"), FOUR_CHAR_CODE("in32"),
                       FOUR_CHAR_CODE("23ni"), FOUR_CHAR_CODE("fl32"), FOUR_CHAR_CODE("fl64")}) {
    if (format == known) return true;
  }
  return false;
}

HeaderFacts FactsOf(const CmpSoundHeader& header) {
  const double rate = static_cast<double>(header.sampleRate) / 65536.0;
  if (header.encode == stdSH) {
    const auto& standard = reinterpret_cast<const unsigned char*>(&header);
    unsigned long length = 0;
    std::memcpy(&length, standard + 4, sizeof length);  // a standard header's length in bytes
    return {FOUR_CHAR_CODE("raw "), 1, 8, length, rate};
  }
  Check(header.encode == cmpSH, badFormat);
  Check(KnownFormat(header.format) && header.compressionID == fixedCompression, badFormat);
  Check(header.numChannels >= 1 && header.numChannels <= 8, badFormat);
  return {header.format, static_cast<unsigned>(header.numChannels), header.sampleSize, header.numFrames, rate};
}

ChannelCommand Received(const SndCommand& command, bool immediate) {
  ChannelCommand received{};
  received.command = command;
  received.immediate = immediate;
  if (command.cmd == bufferCmd && command.param2 != 0) {
    const auto& header = *reinterpret_cast<const CmpSoundHeader*>(command.param2);
    received.encode = header.encode;
    received.format = header.format;
    received.channels = header.numChannels;
    received.rate = header.sampleRate;
    received.frames = header.numFrames;
    received.sampleSize = header.sampleSize;
    received.compressionID = header.compressionID;
    received.baseFrequency = header.baseFrequency;
    received.extendedRate = ExtendedValue(header.AIFFSampleRate);
  }
  return received;
}

// The frames of the playing buffer up to channel time `until`.
void PlayUntil(Channel& channel, double until) {
  Playing& playing = *channel.playing;
  const double elapsed = std::max(0.0, until - playing.startedAt);
  const auto due = static_cast<unsigned long>(
      std::min<double>(playing.frames, std::floor(elapsed * playing.sound.rate / 1000.0)));
  if (due <= playing.played) return;
  const size_t frameBytes = playing.sound.channels * BytesPerSample(playing.sound.sampleBits);
  playing.sound.bytes.append(playing.samples + playing.played * frameBytes, (due - playing.played) * frameBytes);
  playing.played = due;
}

void EndPlaying(Channel& channel) {
  if (!channel.playing) return;
  if (!channel.playing->sound.bytes.empty()) channel.played.push_back(std::move(channel.playing->sound));
  channel.playing.reset();
}

double EndOf(const Playing& playing) { return playing.startedAt + playing.frames * 1000.0 / playing.sound.rate; }

void StartBuffer(Channel& channel, const SndCommand& command) {
  if (command.param2 == 0) return;
  const auto& header = *reinterpret_cast<const CmpSoundHeader*>(command.param2);
  HeaderFacts facts;
  try {
    facts = FactsOf(header);
  } catch (const Failure&) {
    return;  // a header the channel cannot play is passed over
  }
  if (facts.frames == 0 || !(facts.rate > 0) || header.samplePtr == nullptr) return;
  auto playing = std::make_unique<Playing>();
  playing->sound = PlayedSound{facts.format, facts.channels, facts.bits, facts.rate, {}};
  playing->samples = header.samplePtr;
  playing->frames = facts.frames;
  playing->startedAt = channel.time;
  channel.wave.Play(playing->sound, playing->samples, playing->frames);
  channel.playing = std::move(playing);
}

void Perform(Channel& channel, const SndCommand& command) {
  switch (command.cmd) {
    case bufferCmd:
      EndPlaying(channel);
      StartBuffer(channel, command);
      break;
    case waitCmd:
      channel.waitUntil = channel.time + static_cast<unsigned short>(command.param1) / 2.0;
      break;
    case volumeCmd:
      channel.volume = command.param2;
      channel.wave.SetVolume(command.param2);
      break;
    case pauseCmd:
      channel.paused = true;
      channel.wave.Pause();
      break;
    case resumeCmd:
      channel.paused = false;
      channel.wave.Resume();
      break;
    default:
      break;
  }
}

// The channel's queue worked through up to the tick count now: each command starts when
// the sound and the wait before it have ended.
void Advance(Channel& channel) {
  const DWORD now = GetTickCount();
  const double target = channel.time + static_cast<DWORD>(now - channel.seen);
  channel.seen = now;
  channel.wave.Reclaim();
  if (channel.paused) return;
  for (;;) {
    double free = std::max(channel.waitUntil, channel.time);
    if (channel.playing) {
      if (EndOf(*channel.playing) > target) {
        PlayUntil(channel, target);
        break;
      }
      PlayUntil(channel, EndOf(*channel.playing));
      free = std::max(free, EndOf(*channel.playing));
      EndPlaying(channel);
    }
    if (channel.queue.empty() || free > target) break;
    channel.time = free;
    const SndCommand next = channel.queue.front();
    channel.queue.pop_front();
    Perform(channel, next);
    if (channel.paused) break;
  }
  if (!channel.paused) channel.time = std::max(channel.time, target);
}

// What the channel played, as "channel N.wav" in the folder QUICKTIME_SOUND_CAPTURE names
// (when it is set), N counting the channels made in the process from 1.
void CaptureIfAsked(Channel& channel) {
  const char* folder = std::getenv("QUICKTIME_SOUND_CAPTURE");
  if (folder == nullptr || *folder == '\0') return;
  EndPlaying(channel);
  if (channel.played.empty()) return;
  WriteWaveFile(channel.played, std::string(folder) + "/channel " + std::to_string(channel.number) + ".wav");
}

void Quiet(Channel& channel) {
  if (channel.playing) PlayUntil(channel, channel.time);
  EndPlaying(channel);
  channel.wave.Stop();
}

}  // namespace

OSErr SndManagerStatus(short length, SMStatus* status) {
  Check(status != nullptr && length >= 0, paramErr);
  const SMStatus answer{100, static_cast<short>(std::min<size_t>(channels().size(), 0x7FFF)), 0};
  std::memcpy(status, &answer, std::min<size_t>(static_cast<size_t>(length), sizeof answer));
  return noErr;
}

// Only new channels of the sampled-sound synthesizer, which the Sound Manager allocates.
OSErr SndNewChannel(SndChannelPtr* channel, short synth, long init, SndCallBackUPP) {
  Check(channel != nullptr, paramErr);
  Check(*channel == nullptr, badChannel);
  Check(synth == sampledSynth, resProblem);
  auto made = std::make_unique<Channel>();
  static unsigned madeSoFar = 0;
  made->number = ++madeSoFar;
  made->init = init;
  made->seen = GetTickCount();
  *channel = channels().add<SndChannelPtr>(std::move(made));
  return noErr;
}

OSErr SndDisposeChannel(SndChannelPtr channel, Boolean quietNow) {
  Channel& found = ChannelOf(channel);
  Advance(found);
  if (quietNow) {
    Quiet(found);
  } else {
    // What is queued plays to its end first.
    while (found.playing || !found.queue.empty()) {
      Sleep(10);
      Advance(found);
      if (found.paused) break;
    }
  }
  CaptureIfAsked(found);
  channels().remove(channel);
  return noErr;
}

// With no room in the queue, noWait answers queueFull; otherwise the call waits for room,
// which a paused channel never makes.
OSErr SndDoCommand(SndChannelPtr channel, const SndCommand* command, Boolean noWait) {
  Channel& found = ChannelOf(channel);
  Check(command != nullptr, paramErr);
  Advance(found);
  found.received.push_back(Received(*command, false));
  while (found.queue.size() >= kQueueLength) {
    Check(!noWait && !found.paused, queueFull);
    Sleep(10);
    Advance(found);
  }
  found.queue.push_back(*command);
  Advance(found);
  return noErr;
}

OSErr SndDoImmediate(SndChannelPtr channel, const SndCommand* command) {
  Channel& found = ChannelOf(channel);
  Check(command != nullptr, paramErr);
  Advance(found);
  found.received.push_back(Received(*command, true));
  switch (command->cmd) {
    case quietCmd:
      Quiet(found);
      break;
    case flushCmd:
      found.queue.clear();
      break;
    case getVolumeCmd:
      Check(command->param2 != 0, paramErr);
      std::memcpy(reinterpret_cast<void*>(command->param2), &found.volume, sizeof found.volume);
      break;
    case waitCmd:
      found.waitUntil = std::max(found.waitUntil, found.time) + static_cast<unsigned short>(command->param1) / 2.0;
      break;
    default:
      Perform(found, *command);
      break;
  }
  Advance(found);
  return noErr;
}

}  // namespace qtimpl

namespace qtseam {

size_t liveSoundChannels() { return qtimpl::channels().size(); }

std::vector<ChannelCommand> channelCommands(SndChannelPtr channel) {
  qtimpl::Channel* found = qtimpl::channels().find(channel);
  return found != nullptr ? found->received : std::vector<ChannelCommand>{};
}

std::vector<PlayedSound> channelPlayed(SndChannelPtr channel) {
  qtimpl::Channel* found = qtimpl::channels().find(channel);
  if (found == nullptr) return {};
  qtimpl::Advance(*found);
  std::vector<PlayedSound> played = found->played;
  if (found->playing && !found->playing->sound.bytes.empty()) played.push_back(found->playing->sound);
  return played;
}

bool writeSoundCapture(const std::vector<PlayedSound>& sounds, const std::string& path) {
  try {
    return qtimpl::WriteWaveFile(sounds, path);
  } catch (...) {
    return false;
  }
}

}  // namespace qtseam
