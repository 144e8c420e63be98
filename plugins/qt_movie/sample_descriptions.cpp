// The sample descriptions of a track's media as objects: the record QuickTime gives for
// description number `index` copied into a new object of the class of the media's type.
// The object is a snapshot; changing it changes nothing of the media.
#include "sample_descriptions.h"

#include <rb/four_char_codes.h>

#include <qt/helpers.h>

#include <algorithm>
#include <initializer_list>
#include <cstring>

#include "track_functions.h"
#include "track_objects.h"

namespace {

constexpr uint32_t kASCII = 0x0600;
constexpr uint32_t kMacRoman = 0;
constexpr Size kHeaderSize = 16;

// The kinds of media with a class of their own, and what of their record each fills.
enum class Kind { Video, Sound, Text, ThreeDee, Flash, Sprite, Music, Other };

struct KindOfMedia {
  Kind kind;
  OSType mediaType;
  const char* className;
};

constexpr KindOfMedia kKinds[] = {
    {Kind::Video, FOUR_CHAR_CODE("vide"), "QTVideoSampleDescriptionKZV"},
    {Kind::Sound, FOUR_CHAR_CODE("soun"), "QTSoundSampleDescriptionKZV"},
    {Kind::Text, FOUR_CHAR_CODE("text"), "QTTextSampleDescriptionKZV"},
    {Kind::ThreeDee, FOUR_CHAR_CODE("qd3d"), "QTThreeDeeSampleDescriptionKZV"},
    {Kind::Flash, FOUR_CHAR_CODE("flsh"), "QTFlashSampleDescriptionKZV"},
    {Kind::Sprite, FOUR_CHAR_CODE("sprt"), "QTSpriteSampleDescriptionKZV"},
    {Kind::Music, FOUR_CHAR_CODE("musi"), "QTMusicSampleDescriptionKZV"},
};
constexpr KindOfMedia kOther = {Kind::Other, 0, "QTSampleDescriptionKZV"};

const KindOfMedia& KindOf(Kind kind) {
  for (const KindOfMedia& k : kKinds) {
    if (k.kind == kind) return k;
  }
  return kOther;
}

const KindOfMedia& KindOfType(OSType type) {
  for (const KindOfMedia& k : kKinds) {
    if (k.mediaType == type) return k;
  }
  return kOther;
}

// The record as it lies in the locked handle; fields past its end read as zeros.
class Record {
 public:
  Record(const unsigned char* bytes, Size size) : bytes_(bytes), size_(size) {}

  template <typename T>
  T at(size_t offset) const {
    T value{};
    if (offset + sizeof(T) <= static_cast<size_t>(size_)) std::memcpy(&value, bytes_ + offset, sizeof(T));
    return value;
  }

  // A length-prefixed string of at most `room` bytes (the length byte included), within
  // the record; nil when it is empty.
  REALstring lengthPrefixed(size_t offset, size_t room, uint32_t encoding) const {
    if (offset >= static_cast<size_t>(size_)) return nullptr;
    const size_t available = std::min(room, static_cast<size_t>(size_) - offset) - 1;
    const size_t length = std::min<size_t>(bytes_[offset], available);
    return length > 0 ? StringFromBytes(bytes_ + offset + 1, static_cast<int32_t>(length), encoding) : nullptr;
  }

  REALstring code(size_t offset) const { return StringFromOSType(at<uint32_t>(offset)); }

  int32_t color(size_t offset) const {
    return ColorOf({at<uint16_t>(offset), at<uint16_t>(offset + 2), at<uint16_t>(offset + 4)});
  }

 private:
  const unsigned char* bytes_;
  Size size_;
};

// The new object's fields from the record; what the kind does not fill keeps its value.
void Fill(DescriptionFields& fields, Kind kind, const Record& record) {
  fields.codecType = record.code(offsetof(SampleDescription, dataFormat));
  switch (kind) {
    case Kind::Video:
      fields.codecVendor = record.code(offsetof(ImageDescription, vendor));
      fields.temporalQuality = record.at<int32_t>(offsetof(ImageDescription, temporalQuality));
      fields.spatialQuality = record.at<int32_t>(offsetof(ImageDescription, spatialQuality));
      fields.width = record.at<int16_t>(offsetof(ImageDescription, width));
      fields.height = record.at<int16_t>(offsetof(ImageDescription, height));
      fields.horizontalResolution = record.at<Fixed>(offsetof(ImageDescription, hRes)) / 65536.0;
      fields.verticalResolution = record.at<Fixed>(offsetof(ImageDescription, vRes)) / 65536.0;
      fields.size = record.at<int32_t>(offsetof(ImageDescription, dataSize));
      fields.frameCount = record.at<int16_t>(offsetof(ImageDescription, frameCount));
      fields.codecName = record.lengthPrefixed(offsetof(ImageDescription, name), 32, kASCII);
      fields.depth = record.at<int16_t>(offsetof(ImageDescription, depth));
      break;
    case Kind::Sound:
      fields.codecVendor = record.code(offsetof(SoundDescription, vendor));
      fields.channelCount = record.at<int16_t>(offsetof(SoundDescription, numChannels));
      fields.sampleSize = record.at<int16_t>(offsetof(SoundDescription, sampleSize));
      fields.sampleRate = record.at<uint32_t>(offsetof(SoundDescription, sampleRate)) / 65536.0;
      break;
    case Kind::Text: {
      fields.displayFlags = record.at<int32_t>(offsetof(TextDescription, displayFlags));
      fields.textJustification = record.at<int32_t>(offsetof(TextDescription, textJustification));
      fields.backgroundColor = record.color(offsetof(TextDescription, bgColor));
      const size_t box = offsetof(TextDescription, defaultTextBox);
      const int16_t top = record.at<int16_t>(box), left = record.at<int16_t>(box + 2);
      const int16_t bottom = record.at<int16_t>(box + 4), right = record.at<int16_t>(box + 6);
      fields.top = top;
      fields.left = left;
      fields.height = bottom - top;
      fields.width = right - left;
      const size_t style = offsetof(TextDescription, defaultStyle);
      fields.textHeight = record.at<int16_t>(style + offsetof(ScrpSTElement, scrpHeight));
      fields.textAscent = record.at<int16_t>(style + offsetof(ScrpSTElement, scrpAscent));
      fields.textFontID = record.at<int16_t>(style + offsetof(ScrpSTElement, scrpFont));
      fields.textSize = record.at<int16_t>(style + offsetof(ScrpSTElement, scrpSize));
      fields.textColor = record.color(style + offsetof(ScrpSTElement, scrpColor));
      // The style byte tells only whether the text is plain.
      fields.bold = record.at<uint8_t>(style + offsetof(ScrpSTElement, scrpFace)) != 0;
      fields.italic = fields.underline = fields.outline = fields.shadow = fields.condense = fields.extend = false;
      fields.defaultFontName = record.lengthPrefixed(offsetof(TextDescription, defaultFontName), 256, kMacRoman);
      break;
    }
    case Kind::ThreeDee:
      fields.rendererType = record.code(20);
      fields.decompressorType = record.code(24);
      break;
    case Kind::Flash:
    case Kind::Sprite:
      fields.decompressorType = record.code(20);
      break;
    case Kind::Music:
    case Kind::Other:
      break;
  }
}

// Description number `index` of the media as an object of the kind's class.
REALobject ReadDescription(TrackFields* track, Media media, int32_t index, const KindOfMedia& kind) {
  ScopedHandle description;
  if (description.get() == nullptr) return nullptr;
  GetMediaSampleDescription(media, index, reinterpret_cast<SampleDescriptionHandle>(description.get()));
  track->lastError = GetMoviesError();
  const Size size = GetHandleSize(description.get());
  if (size < kHeaderSize) return nullptr;
  HLock(description.get());
  REALobject object = PluginNewInstance(kind.className);
  if (object != nullptr) {
    Fill(*DescriptionData(object), kind.kind,
         Record(reinterpret_cast<const unsigned char*>(*description.get()), size));
  }
  HUnlock(description.get());
  return object;
}

OSType MediaTypeOf(Media media) {
  OSType type = 0;
  GetMediaHandlerDescription(media, &type, nullptr, nullptr);
  return type;
}

// The description when the track's media is of the kind's type; nil otherwise.
REALobject DescriptionOfKind(REALobject object, int32_t index, Kind kind) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const Media media = MediaOf(object);
  const KindOfMedia& expected = KindOf(kind);
  if (media == nullptr || MediaTypeOf(media) != expected.mediaType) return nullptr;
  return ReadDescription(fields, media, index, expected);
}

}  // namespace

void SampleDescriptionDestructor(REALobject object) {
  DescriptionFields* fields = DescriptionData(object);
  for (REALstring* field : {&fields->codecType, &fields->decompressorType, &fields->codecVendor,
                            &fields->defaultFontName, &fields->codecName, &fields->rendererType}) {
    if (*field != nullptr) REALUnlockString(*field);
    *field = nullptr;
  }
}

REALobject MediaVideoSampleDescription(REALobject track, int32_t index) {
  return DescriptionOfKind(track, index, Kind::Video);
}

REALobject MediaSoundSampleDescription(REALobject track, int32_t index) {
  return DescriptionOfKind(track, index, Kind::Sound);
}

REALobject MediaSpriteSampleDescription(REALobject track, int32_t index) {
  return DescriptionOfKind(track, index, Kind::Sprite);
}

REALobject MediaTextSampleDescription(REALobject track, int32_t index) {
  return DescriptionOfKind(track, index, Kind::Text);
}

REALobject MediaMusicSampleDescription(REALobject track, int32_t index) {
  return DescriptionOfKind(track, index, Kind::Music);
}

REALobject MediaThreeDeeSampleDescription(REALobject track, int32_t index) {
  return DescriptionOfKind(track, index, Kind::ThreeDee);
}

REALobject MediaFlashSampleDescription(REALobject track, int32_t index) {
  return DescriptionOfKind(track, index, Kind::Flash);
}

// The class of the media's type; for a type without one, the base class with its codec only.
REALobject MediaSampleDescription(REALobject object, int32_t index) {
  TrackFields* fields = TrackData(object);
  fields->lastError = -1;
  const Media media = MediaOf(object);
  if (media == nullptr) return nullptr;
  return ReadDescription(fields, media, index, KindOfType(MediaTypeOf(media)));
}
