// The time code media handler: the time code of a 'tmcd' media at a media time or at its
// movie's current time, conversions between time codes, frame numbers and text, the
// source reference a sample description carries, and how the time code is shown.
//
// A time code sample is the big-endian frame number of its first frame; the frames after
// it follow at the definition's rate. A time code description holds its definition, then
// the source reference's user data as a movie file holds user data (atoms).
#include <algorithm>
#include <cstring>

#include "components/media_handlers.h"
#include "library.h"
#include "memory.h"
#include "toolbox/model.h"
#include "toolbox/time_codes.h"

namespace qtimpl {

namespace {

constexpr size_t kDefinitionOffset = offsetof(TimeCodeDescription, timeCodeDef);
constexpr size_t kSourceOffset = offsetof(TimeCodeDescription, srcRef);

MediaRecord& TimeCodeMedia(MediaHandler handler) {
  MediaRecord& media = MediaOfHandler(handler);
  if (media.type != FOUR_CHAR_CODE("tmcd")) Fail(badComponentSelector);
  return media;
}

uint32_t BigEndian32(const unsigned char* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void PutBigEndian32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The user data atoms after a description's definition, up to the first that does not fit.
std::vector<UserDataList::Item> SourceItems(const std::string& description) {
  std::vector<UserDataList::Item> items;
  size_t at = kSourceOffset;
  while (description.size() >= at + 8) {
    const auto* atom = reinterpret_cast<const unsigned char*>(description.data() + at);
    const uint32_t size = BigEndian32(atom);
    if (size < 8 || size > description.size() - at) break;
    items.push_back({BigEndian32(atom + 4), description.substr(at + 8, size - 8)});
    at += size;
  }
  return items;
}

UserData NewSourceReference(std::vector<UserDataList::Item> items) {
  auto list = std::make_unique<UserDataList>();
  list->items = std::move(items);
  return AddUserDataList(std::move(list));
}

struct TimeCodeAt {
  int32_t frame;
  TimeCodeDef definition;
  TimeCodeRecord record;
  const std::string* description;
};

// At a time past the last sample the last one's frames go on.
TimeCodeAt TimeCodeAtMediaTime(MediaRecord& media, int64_t time) {
  const SampleTable& table = media.samples;
  Check(time >= 0 && table.sampleCount > 0, invalidTime);
  std::optional<SampleLocation> at = table.sampleAt(time);
  if (!at) at = table.locate(table.sampleCount);
  Check(at.has_value() && at->size >= 4, invalidSampleTable);
  Check(at->descriptionIndex >= 1 && at->descriptionIndex <= media.descriptions.size(), invalidSampleDescIndex);
  const std::string& description = media.descriptions[at->descriptionIndex - 1];
  Check(description.size() >= kDefinitionOffset + sizeof(TimeCodeDef), invalidSampleDescription);
  int16_t dataRefIndex = 1;
  std::memcpy(&dataRefIndex, description.data() + offsetof(SampleDescription, dataRefIndex), 2);
  unsigned char first[4];
  Check(SourceOf(media, static_cast<uint16_t>(dataRefIndex)).read(at->offset, first, 4), couldNotResolveDataRef);
  TimeCodeAt found{};
  std::memcpy(&found.definition, description.data() + kDefinitionOffset, sizeof found.definition);
  const int64_t frame = static_cast<int32_t>(BigEndian32(first)) + FramesIn(found.definition, time - at->time,
                                                                            media.timeScale);
  Check(frame >= INT32_MIN && frame <= INT32_MAX, paramErr);
  found.frame = static_cast<int32_t>(frame);
  found.record = TimeCodeOfFrameNumber(found.definition, frame);
  found.description = &description;
  return found;
}

ComponentResult Give(const TimeCodeAt& at, long* frameNumber, TimeCodeDef* definition, TimeCodeRecord* record,
                     UserData* sourceReference) {
  if (sourceReference != nullptr) {
    *sourceReference = nullptr;
    std::vector<UserDataList::Item> items = SourceItems(*at.description);
    if (!items.empty()) *sourceReference = NewSourceReference(std::move(items));
  }
  if (frameNumber != nullptr) *frameNumber = at.frame;
  if (definition != nullptr) *definition = at.definition;
  if (record != nullptr) *record = at.record;
  return noErr;
}

}  // namespace

// At the movie's current time; past the track's end, its last frame.
ComponentResult TCGetCurrentTimeCode(MediaHandler handler, long* frameNumber, TimeCodeDef* definition,
                                     TimeCodeRecord* record, UserData* sourceReference) {
  MediaRecord& media = TimeCodeMedia(handler);
  TrackRecord& track = *media.track;
  const int64_t duration = track.duration();
  Check(duration > 0, invalidTime);
  const TimeValue movieTime = GetMovieTime(track.movie->reference, nullptr);
  const TimeValue mediaTime =
      TrackTimeToMediaTime(static_cast<TimeValue>(std::min<int64_t>(movieTime, duration - 1)), track.reference);
  Check(mediaTime >= 0, invalidTime);
  return Give(TimeCodeAtMediaTime(media, mediaTime), frameNumber, definition, record, sourceReference);
}

ComponentResult TCGetTimeCodeAtTime(MediaHandler handler, TimeValue mediaTime, long* frameNumber,
                                    TimeCodeDef* definition, TimeCodeRecord* record, UserData* sourceReference) {
  MediaRecord& media = TimeCodeMedia(handler);
  return Give(TimeCodeAtMediaTime(media, mediaTime), frameNumber, definition, record, sourceReference);
}

ComponentResult TCTimeCodeToString(MediaHandler handler, TimeCodeDef* definition, TimeCodeRecord* record,
                                   StringPtr text) {
  TimeCodeMedia(handler);
  Check(definition != nullptr && record != nullptr && text != nullptr, paramErr);
  FrameNumberOfTimeCode(*definition, *record);  // only time codes the definition has
  std::string made = TimeCodeText(*definition, *record);
  made.resize(std::min<size_t>(made.size(), 255));
  text[0] = static_cast<unsigned char>(made.size());
  std::memcpy(text + 1, made.data(), made.size());
  return noErr;
}

ComponentResult TCTimeCodeToFrameNumber(MediaHandler handler, TimeCodeDef* definition, TimeCodeRecord* record,
                                        long* frameNumber) {
  TimeCodeMedia(handler);
  Check(definition != nullptr && record != nullptr && frameNumber != nullptr, paramErr);
  *frameNumber = FrameNumberOfTimeCode(*definition, *record);
  return noErr;
}

ComponentResult TCFrameNumberToTimeCode(MediaHandler handler, long frameNumber, TimeCodeDef* definition,
                                        TimeCodeRecord* record) {
  TimeCodeMedia(handler);
  Check(definition != nullptr && record != nullptr, paramErr);
  *record = TimeCodeOfFrameNumber(*definition, frameNumber);
  return noErr;
}

// A new user data list of the description's source reference, null when it has none.
ComponentResult TCGetSourceRef(MediaHandler handler, TimeCodeDescriptionHandle description,
                               UserData* sourceReference) {
  TimeCodeMedia(handler);
  Check(sourceReference != nullptr, paramErr);
  *sourceReference = nullptr;
  const std::string bytes = BytesOf(reinterpret_cast<Handle>(description)).copy();
  Check(bytes.size() >= kSourceOffset, invalidSampleDescription);
  std::vector<UserDataList::Item> items = SourceItems(bytes);
  if (!items.empty()) *sourceReference = NewSourceReference(std::move(items));
  return noErr;
}

// The description's source reference becomes a copy of the user data's items (none for
// null); its size grows or shrinks with them.
ComponentResult TCSetSourceRef(MediaHandler handler, TimeCodeDescriptionHandle description, UserData sourceReference) {
  TimeCodeMedia(handler);
  const Handle handle = reinterpret_cast<Handle>(description);
  std::string bytes = BytesOf(handle).copy();
  Check(bytes.size() >= kSourceOffset, invalidSampleDescription);
  bytes.resize(kSourceOffset);
  if (sourceReference != nullptr) {
    for (const UserDataList::Item& item : UserDataOf(sourceReference).items) {
      Check(item.data.size() <= 0x7FFFFFF0, paramErr);
      PutBigEndian32(bytes, static_cast<uint32_t>(item.data.size() + 8));
      PutBigEndian32(bytes, item.type);
      bytes += item.data;
    }
  }
  if (bytes.size() == kSourceOffset) bytes.append(4, '\0');  // no atoms: the empty reference
  const auto size = static_cast<long>(bytes.size());
  std::memcpy(&bytes[0], &size, sizeof size);
  SetHandleBytes(handle, bytes);
  return noErr;
}

ComponentResult TCSetTimeCodeFlags(MediaHandler handler, long flags, long flagsMask) {
  MediaRecord& media = TimeCodeMedia(handler);
  media.timeCode.flags = (media.timeCode.flags & ~flagsMask) | (flags & flagsMask);
  return noErr;
}

ComponentResult TCGetTimeCodeFlags(MediaHandler handler, long* flags) {
  MediaRecord& media = TimeCodeMedia(handler);
  Check(flags != nullptr, paramErr);
  *flags = media.timeCode.flags;
  return noErr;
}

ComponentResult TCSetDisplayOptions(MediaHandler handler, TCTextOptionsPtr options) {
  MediaRecord& media = TimeCodeMedia(handler);
  Check(options != nullptr, paramErr);
  media.timeCode.text = *options;
  return noErr;
}

ComponentResult TCGetDisplayOptions(MediaHandler handler, TCTextOptionsPtr options) {
  MediaRecord& media = TimeCodeMedia(handler);
  Check(options != nullptr, paramErr);
  *options = media.timeCode.text;
  return noErr;
}

}  // namespace qtimpl
