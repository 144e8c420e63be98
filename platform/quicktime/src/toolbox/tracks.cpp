// Tracks and their media: identity, enabled state, durations, references between tracks,
// the media handler, sample descriptions and samples.
#include <algorithm>
#include <cstring>

#include "files/files.h"
#include "library.h"
#include "memory.h"
#include "toolbox/media_types.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

int32_t Clamp32(int64_t value) {
  return value > 0x7FFFFFFF ? 0x7FFFFFFF : value < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<int32_t>(value);
}

const TrackReference* ReferencesOfType(const TrackRecord& track, OSType type) {
  for (const TrackReference& references : track.references) {
    if (references.type == type) return &references;
  }
  return nullptr;
}

// Reading more than this at once is not one request any program makes.
constexpr uint64_t kLargestRead = 0x10000000;

}  // namespace

// The bytes a media's data reference leads to: those resolved before, else the movie's own.
const ByteSource& SourceOf(MediaRecord& media, uint32_t index) {
  Check(index >= 1 && index <= media.dataReferences.size(), badDataRefIndex);
  DataReference& reference = media.dataReferences[index - 1];
  if (!reference.source) reference.source = ResolveDataReference(media, reference);
  Check(reference.source != nullptr, couldNotResolveDataRef);
  return *reference.source;
}

Media GetTrackMedia(Track track) {
  TrackRecord& record = TrackOf(track);
  return record.media ? record.media->reference : nullptr;
}

Movie GetTrackMovie(Track track) { return TrackOf(track).movie->reference; }

long GetTrackID(Track track) { return static_cast<long>(TrackOf(track).id); }

Boolean GetTrackEnabled(Track track) { return TrackOf(track).enabled ? 1 : 0; }

void SetTrackEnabled(Track track, Boolean enabled) { TrackOf(track).enabled = enabled != 0; }

TimeValue GetTrackDuration(Track track) { return Clamp32(TrackOf(track).duration()); }

UserData GetTrackUserData(Track track) { return TrackOf(track).userData.reference; }

// The index-th track (from 1) this one refers to with references of that type.
Track GetTrackReference(Track track, OSType type, long index) {
  TrackRecord& record = TrackOf(track);
  const TrackReference* references = ReferencesOfType(record, type);
  if (references == nullptr || index < 1 || index > static_cast<long>(references->trackIDs.size())) return nullptr;
  const uint32_t id = references->trackIDs[static_cast<size_t>(index - 1)];
  for (const auto& other : record.movie->tracks) {
    if (other->id == id) return other->reference;
  }
  return nullptr;
}

long GetTrackReferenceCount(Track track, OSType type) {
  const TrackReference* references = ReferencesOfType(TrackOf(track), type);
  return references != nullptr ? static_cast<long>(references->trackIDs.size()) : 0;
}

Track GetMediaTrack(Media media) { return MediaOf(media).track->reference; }

void GetMediaHandlerDescription(Media media, OSType* mediaType, StringPtr creatorName, OSType* creatorManufacturer) {
  const MediaRecord& record = MediaOf(media);
  if (mediaType != nullptr) *mediaType = record.type;
  if (creatorManufacturer != nullptr) {
    *creatorManufacturer = record.handlerManufacturer != 0 ? record.handlerManufacturer : FOUR_CHAR_CODE("appl");
  }
  if (creatorName != nullptr) {
    const MediaType* known = FindMediaType(record.type);
    std::string name = !record.handlerName.empty() ? record.handlerName : known != nullptr ? known->handlerName : "";
    if (name.size() > 255) name.resize(255);
    creatorName[0] = static_cast<unsigned char>(name.size());
    std::memcpy(creatorName + 1, name.data(), name.size());
  }
}

TimeScale GetMediaTimeScale(Media media) { return MediaOf(media).timeScale; }

TimeValue GetMediaDuration(Media media) { return Clamp32(MediaOf(media).duration); }

long GetMediaSampleCount(Media media) { return static_cast<long>(MediaOf(media).samples.sampleCount); }

long GetMediaSampleDescriptionCount(Media media) { return static_cast<long>(MediaOf(media).descriptions.size()); }

void GetMediaSampleDescription(Media media, long index, SampleDescriptionHandle description) {
  const MediaRecord& record = MediaOf(media);
  Check(index >= 1 && index <= static_cast<long>(record.descriptions.size()), invalidSampleDescIndex);
  Check(description != nullptr, nilHandleErr);
  SetHandleBytes(reinterpret_cast<Handle>(description), record.descriptions[static_cast<size_t>(index - 1)]);
}

// The sample at `time` and the samples after it in the same chunk that have its
// description and duration: no more than `maxSamples` (0: no limit) and, while more than
// one, no more bytes than `maxSizeToGrow` (0: no limit).
OSErr GetMediaSample(Media media, Handle dataOut, long maxSizeToGrow, long* size, TimeValue time,
                     TimeValue* sampleTime, TimeValue* durationPerSample, SampleDescriptionHandle sampleDescription,
                     long* sampleDescriptionIndex, long maxSamples, long* numberOfSamples, short* sampleFlags) {
  MediaRecord& record = MediaOf(media);
  const SampleTable& table = record.samples;
  const auto first = table.sampleAt(time);
  Check(first.has_value(), invalidTime);
  // Counted from the tables, not sample by sample: one chunk may hold billions.
  uint32_t last = std::min(first->lastSampleOfChunk, table.lastOfEqualDuration(first->sample));
  if (maxSamples > 0) last = static_cast<uint32_t>(std::min<uint64_t>(last, uint64_t(first->sample) + maxSamples - 1));
  if (maxSizeToGrow > 0) last = table.lastWithin(first->sample, last, static_cast<uint64_t>(maxSizeToGrow));
  const uint64_t bytes = table.bytesOf(first->sample, last);
  if (maxSizeToGrow > 0 && bytes > static_cast<uint64_t>(maxSizeToGrow)) Fail(maxSizeToGrowTooSmall);
  Check(bytes <= kLargestRead, memFullErr);
  Check(first->descriptionIndex >= 1 && first->descriptionIndex <= record.descriptions.size(), invalidSampleDescIndex);
  const std::string& description = record.descriptions[first->descriptionIndex - 1];
  if (dataOut != nullptr) {
    int16_t dataRefIndex = 1;
    if (description.size() >= 16) std::memcpy(&dataRefIndex, description.data() + 14, 2);
    const ByteSource& source = SourceOf(record, static_cast<uint16_t>(dataRefIndex));
    SetHandleSize(dataOut, static_cast<Size>(bytes));
    Check(source.read(first->offset, *dataOut, static_cast<size_t>(bytes)), couldNotResolveDataRef);
  }
  if (sampleDescription != nullptr) SetHandleBytes(reinterpret_cast<Handle>(sampleDescription), description);
  if (size != nullptr) *size = static_cast<long>(bytes);
  if (sampleTime != nullptr) *sampleTime = Clamp32(first->time);
  if (durationPerSample != nullptr) *durationPerSample = first->duration;
  if (sampleDescriptionIndex != nullptr) *sampleDescriptionIndex = static_cast<long>(first->descriptionIndex);
  if (numberOfSamples != nullptr) *numberOfSamples = static_cast<long>(last - first->sample + 1);
  if (sampleFlags != nullptr) *sampleFlags = table.isSync(first->sample) ? 0 : 1;  // 1: not a sync sample
  return noErr;
}

OSErr GetMediaDataRefCount(Media media, short* count) {
  Check(count != nullptr, paramErr);
  *count = static_cast<short>(MediaOf(media).dataReferences.size());
  return noErr;
}

// A reference to the movie's own file is an alias of that file, as the movie was opened
// from it; one to the movie's own memory stays as the movie holds it.
OSErr GetMediaDataRef(Media media, short index, Handle* dataRef, OSType* dataRefType, long* dataRefAttributes) {
  const MediaRecord& record = MediaOf(media);
  Check(index >= 1 && index <= static_cast<short>(record.dataReferences.size()), badDataRefIndex);
  const DataReference& reference = record.dataReferences[static_cast<size_t>(index - 1)];
  OSType type = reference.type;
  std::string data = reference.data;
  if (data.empty()) {
    const MovieRecord* movie = record.track != nullptr ? record.track->movie : nullptr;
    const std::string ownFile = movie != nullptr && movie->defaultSource ? movie->defaultSource->path() : "";
    if (!ownFile.empty()) {
      type = FOUR_CHAR_CODE("alis");
      data = AliasOf(ownFile);
    }
  }
  if (dataRefType != nullptr) *dataRefType = type;
  if (dataRefAttributes != nullptr) *dataRefAttributes = 0;
  if (dataRef != nullptr) *dataRef = NewHandleWith(data);
  return noErr;
}

}  // namespace qtimpl
