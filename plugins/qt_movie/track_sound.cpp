// What QTTrackKZV asks of a sound track's media handler: equalizer bands and levels,
// balance, output component, effective balance and volume, level metering, bass and
// treble. Without a handler each answers its neutral value and records -1.
#include <windows.h>

#include <algorithm>
#include <iterator>

#include <rb/global_buffer.h>

#include <qt/helpers.h>

#include "track_functions.h"
#include "track_objects.h"

namespace {

// The eight bands of the default equalizer, 200 Hz to 21 kHz, in 16.16.
constexpr UnsignedFixed kDefaultBands[] = {0x00C80000, 0x01900000, 0x03200000, 0x06400000,
                                           0x0C800000, 0x19000000, 0x32000000, 0x52080000};

// A 16-bit value the handler gives (balance, effective balance or volume), recorded with
// its result; 0 when there is no handler or the call fails.
template <typename Ask>
int32_t HandlerShort(REALobject object, Ask ask) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return 0;
  short value = 0;
  fields->lastError = ask(handler, &value);
  return fields->lastError == noErr ? value : 0;
}

// A component result recorded, or -1 without a handler.
template <typename Tell>
void TellHandler(REALobject object, Tell tell) {
  TrackFields* fields = TrackData(object);
  const MediaHandler handler = HandlerOf(object);
  fields->lastError = handler != nullptr ? tell(handler) : -1;
}

// Bass or treble, read from the pair the handler keeps.
int32_t BassOrTreble(REALobject object, bool treble) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return 0;
  short bass = 0, high = 0;
  fields->lastError = MediaGetSoundBassAndTreble(handler, &bass, &high);
  if (fields->lastError != noErr) return 0;
  return treble ? high : bass;
}

// The pair set with the new value in place of one of them, the other kept.
void SetBassOrTreble(REALobject object, bool treble, int32_t value) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return;
  short bass = 0, high = 0;
  fields->lastError = MediaGetSoundBassAndTreble(handler, &bass, &high);
  if (fields->lastError != noErr) return;
  (treble ? high : bass) = static_cast<short>(value);
  fields->lastError = MediaSetSoundBassAndTreble(handler, bass, high);
}

}  // namespace

// The memoryblock holds `count` band frequencies; the handler reads them through the record.
int32_t SoundSetEqualizerBands(REALobject object, int32_t count, REALmemoryBlock values) {
  const MediaHandler handler = HandlerOf(object);
  if (count < 1 || values == nullptr || handler == nullptr) return -1;
  MediaEQSpectrumBandsRecord bands{static_cast<short>(count),
                                   static_cast<UnsignedFixed*>(memoryBlockGetPtr(values))};
  return MediaSetSoundEqualizerBands(handler, &bands);
}

int32_t SoundSetDefaultEqualizerBands(REALobject object) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return -1;
  UnsignedFixed frequencies[8];
  std::copy(std::begin(kDefaultBands), std::end(kDefaultBands), frequencies);
  MediaEQSpectrumBandsRecord bands{8, frequencies};
  fields->lastError = MediaSetSoundEqualizerBands(handler, &bands);
  return fields->lastError;
}

// One level byte a band, into a zero-filled buffer of the count asked.
REALmemoryBlock SoundGetEqualizerBandLevels(REALobject object, int32_t count) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (count <= 0 || handler == nullptr) return nullptr;
  GlobalBuffer levels(static_cast<size_t>(count), GPTR);
  if (!levels) return nullptr;
  fields->lastError = MediaGetSoundEqualizerBandLevels(handler, static_cast<UInt8*>(levels.get()));
  return fields->lastError == noErr ? MemoryBlockFromBytes(levels.get(), count) : nullptr;
}

int32_t SoundBalance(REALobject object) { return HandlerShort(object, MediaGetSoundBalance); }

void SetSoundBalance(REALobject object, int32_t balance) {
  TellHandler(object, [balance](MediaHandler handler) {
    return MediaSetSoundBalance(handler, static_cast<short>(balance));
  });
}

int32_t SoundOutputComponentHandle(REALobject object) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return 0;
  Component output = nullptr;
  fields->lastError = MediaGetSoundOutputComponent(handler, &output);
  return fields->lastError == noErr ? static_cast<int32_t>(reinterpret_cast<intptr_t>(output)) : 0;
}

void SetSoundOutputComponentHandle(REALobject object, int32_t component) {
  TellHandler(object, [component](MediaHandler handler) {
    return MediaSetSoundOutputComponent(handler, reinterpret_cast<Component>(static_cast<intptr_t>(component)));
  });
}

int32_t SoundEffectiveBalance(REALobject object) { return HandlerShort(object, MediaGetEffectiveSoundBalance); }

int32_t SoundEffectiveVolume(REALobject object) { return HandlerShort(object, MediaGetEffectiveVolume); }

RBBoolean SoundLevelMeteringEnabled(REALobject object) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return false;
  Boolean enabled = 0;
  fields->lastError = MediaGetSoundLevelMeteringEnabled(handler, &enabled);
  return fields->lastError == noErr && enabled != 0;
}

void SetSoundLevelMeteringEnabled(REALobject object, RBBoolean enabled) {
  TellHandler(object, [enabled](MediaHandler handler) {
    return MediaSetSoundLevelMeteringEnabled(handler, enabled ? 1 : 0);
  });
}

void SoundLevelMeterInfo(REALobject object, int32_t* channels, int32_t* left, int32_t* right) {
  TrackFields* fields = TrackData(object);
  *channels = *left = *right = 0;
  fields->lastError = -1;
  const MediaHandler handler = HandlerOf(object);
  if (handler == nullptr) return;
  LevelMeterInfo info{};
  fields->lastError = MediaGetSoundLevelMeterInfo(handler, &info);
  if (fields->lastError != noErr) return;
  *channels = info.numChannels;
  *left = info.leftMeter;
  *right = info.rightMeter;
}

int32_t SoundTreble(REALobject object) { return BassOrTreble(object, true); }

void SetSoundTreble(REALobject object, int32_t treble) { SetBassOrTreble(object, true, treble); }

int32_t SoundBass(REALobject object) { return BassOrTreble(object, false); }

void SetSoundBass(REALobject object, int32_t bass) { SetBassOrTreble(object, false, bass); }
