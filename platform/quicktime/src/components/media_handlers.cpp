#include "components/media_handlers.h"

#include <algorithm>
#include <cstring>

#include "file_format/sample_descriptions.h"
#include "library.h"
#include "toolbox/media_types.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

constexpr OSType kSound = FOUR_CHAR_CODE("soun");
constexpr short kFullBalance = 0x100;  // 1.0 in 8.8: all to one side
constexpr short kMostBassOrTreble = 0x100;
constexpr OSType kSoundOutputType = FOUR_CHAR_CODE("sdev");

class MediaHandlerObject : public ComponentObject {
 public:
  MediaHandlerObject() : ComponentObject(kMediaHandlerType) {}
  Media media = nullptr;
};

MediaRecord& MediaOfHandler(MediaHandler handler) {
  return MediaOf(InstanceAs<MediaHandlerObject>(handler, kMediaHandlerType).media);
}

// The media of a handler that plays sound; a handler of other media has no such call.
MediaRecord& SoundMedia(MediaHandler handler) {
  MediaRecord& media = MediaOfHandler(handler);
  if (media.type != kSound) Fail(badComponentSelector);
  return media;
}

MediaRecord& VisualMedia(MediaHandler handler) {
  MediaRecord& media = MediaOfHandler(handler);
  if (!HasCharacteristic(media.type, kVisualCharacteristic)) Fail(badComponentSelector);
  return media;
}

template <typename T>
T& Out(T* pointer) {
  Check(pointer != nullptr, paramErr);
  return *pointer;
}

short Pinned(short value, short most) { return std::clamp<short>(value, static_cast<short>(-most), most); }

// The volume the media plays at: its track's in the movie's, both 8.8; a silent or
// disabled track, or a muted movie, plays at 0.
short EffectiveVolume(const MediaRecord& media) {
  const TrackRecord& track = *media.track;
  const long movieVolume = track.movie != nullptr ? track.movie->playback.volume : 0x100;
  if (!track.enabled || track.volume <= 0 || movieVolume <= 0) return 0;
  return static_cast<short>(std::min<long>(long{track.volume} * movieVolume / 0x100, 0x7FFF));
}

}  // namespace

std::unique_ptr<ComponentObject> OpenMediaHandler(const ComponentEntry&) {
  return std::make_unique<MediaHandlerObject>();
}

// The instance of the media's handler; none for a media no handler of ours plays.
MediaHandler GetMediaHandler(Media media) {
  MediaRecord& record = MediaOf(media);
  if (InstanceType(record.handlerInstance.get()) == kMediaHandlerType) return record.handlerInstance.get();
  const Component component = FindComponent(kMediaHandlerType, record.type);
  Check(component != nullptr, cantFindHandler);
  const ComponentInstance instance = OpenInstance(component);
  InstanceAs<MediaHandlerObject>(instance, kMediaHandlerType).media = media;
  record.handlerInstance.set(instance);
  return instance;
}

ComponentResult MediaSetGraphicsMode(MediaHandler handler, long mode, const RGBColor* opColor) {
  HandlerSettings& settings = VisualMedia(handler).handler;
  settings.graphicsMode = mode;
  if (opColor != nullptr) settings.opColor = *opColor;
  return noErr;
}

ComponentResult MediaGetGraphicsMode(MediaHandler handler, long* mode, RGBColor* opColor) {
  const HandlerSettings& settings = VisualMedia(handler).handler;
  if (mode != nullptr) *mode = settings.graphicsMode;
  if (opColor != nullptr) *opColor = settings.opColor;
  return noErr;
}

ComponentResult MediaSetSoundBalance(MediaHandler handler, short balance) {
  SoundMedia(handler).handler.balance = Pinned(balance, kFullBalance);
  return noErr;
}

ComponentResult MediaGetSoundBalance(MediaHandler handler, short* balance) {
  Out(balance) = SoundMedia(handler).handler.balance;
  return noErr;
}

// The media plays through no other balance than its own.
ComponentResult MediaGetEffectiveSoundBalance(MediaHandler handler, short* balance) {
  Out(balance) = SoundMedia(handler).handler.balance;
  return noErr;
}

ComponentResult MediaGetEffectiveVolume(MediaHandler handler, short* volume) {
  Out(volume) = EffectiveVolume(SoundMedia(handler));
  return noErr;
}

// Nil goes back to the system's own output.
ComponentResult MediaSetSoundOutputComponent(MediaHandler handler, Component output) {
  MediaRecord& media = SoundMedia(handler);
  if (output != nullptr) Check(EntryOf(output).description.componentType == kSoundOutputType, paramErr);
  media.handler.soundOutput = output;
  return noErr;
}

ComponentResult MediaGetSoundOutputComponent(MediaHandler handler, Component* output) {
  Out(output) = SoundMedia(handler).handler.soundOutput;
  return noErr;
}

ComponentResult MediaSetSoundLevelMeteringEnabled(MediaHandler handler, Boolean enable) {
  SoundMedia(handler).handler.levelMetering = enable != 0;
  return noErr;
}

ComponentResult MediaGetSoundLevelMeteringEnabled(MediaHandler handler, Boolean* enabled) {
  Out(enabled) = SoundMedia(handler).handler.levelMetering ? 1 : 0;
  return noErr;
}

// The media's channels; nothing sounds out of our QuickTime, so both levels are 0.
ComponentResult MediaGetSoundLevelMeterInfo(MediaHandler handler, LevelMeterInfoPtr levels) {
  const MediaRecord& media = SoundMedia(handler);
  LevelMeterInfo& info = Out(levels);
  const std::string* description = media.descriptions.empty() ? nullptr : &media.descriptions.front();
  info.numChannels =
      description != nullptr ? static_cast<short>(DescriptionField(*description, 24, 2)) : short{0};
  info.leftMeter = 0;
  info.rightMeter = 0;
  return noErr;
}

// A count of 0 takes the equalizer away.
ComponentResult MediaSetSoundEqualizerBands(MediaHandler handler, MediaEQSpectrumBandsRecordPtr bands) {
  MediaRecord& media = SoundMedia(handler);
  const MediaEQSpectrumBandsRecord& record = Out(bands);
  Check(record.count >= 0 && (record.count == 0 || record.frequency != nullptr), paramErr);
  media.handler.equalizerBands.assign(record.frequency, record.frequency + record.count);
  return noErr;
}

// The count of bands, and their frequencies into `frequency` when it is given: no more
// than the count it was given room for.
ComponentResult MediaGetSoundEqualizerBands(MediaHandler handler, MediaEQSpectrumBandsRecordPtr bands) {
  const std::vector<UnsignedFixed>& frequencies = SoundMedia(handler).handler.equalizerBands;
  MediaEQSpectrumBandsRecord& record = Out(bands);
  if (record.frequency != nullptr) {
    const size_t room = record.count > 0 ? static_cast<size_t>(record.count) : 0;
    std::copy_n(frequencies.begin(), std::min(room, frequencies.size()), record.frequency);
  }
  record.count = static_cast<short>(frequencies.size());
  return noErr;
}

// One level a band; nothing sounds, so every level is 0.
ComponentResult MediaGetSoundEqualizerBandLevels(MediaHandler handler, UInt8* levels) {
  const size_t bands = SoundMedia(handler).handler.equalizerBands.size();
  if (bands > 0) std::memset(&Out(levels), 0, bands);
  return noErr;
}

ComponentResult MediaSetSoundBassAndTreble(MediaHandler handler, short bass, short treble) {
  HandlerSettings& settings = SoundMedia(handler).handler;
  settings.bass = Pinned(bass, kMostBassOrTreble);
  settings.treble = Pinned(treble, kMostBassOrTreble);
  return noErr;
}

ComponentResult MediaGetSoundBassAndTreble(MediaHandler handler, short* bass, short* treble) {
  const HandlerSettings& settings = SoundMedia(handler).handler;
  if (bass != nullptr) *bass = settings.bass;
  if (treble != nullptr) *treble = settings.treble;
  return noErr;
}

}  // namespace qtimpl
