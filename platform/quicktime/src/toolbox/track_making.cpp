// Making tracks and media: new tracks of a movie and their media, media edits and the
// samples added in them (kept in memory until the movie is written), media inserted into
// a track's edits, references between tracks, and disposing of a track.
#include <algorithm>
#include <cstring>
#include <optional>

#include "images/movie_drawing.h"
#include "library.h"
#include "memory.h"
#include "toolbox/edits.h"
#include "toolbox/media_types.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

constexpr OSType kHandleDataReference = FOUR_CHAR_CODE("hndl");

// The samples added to a media, in memory.
class AddedBytes : public ByteSource {
 public:
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, void* into, size_t count) const override {
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    std::memcpy(into, bytes_.data() + offset, count);
    return true;
  }
  uint64_t append(const char* data, size_t count) {
    const uint64_t offset = bytes_.size();
    bytes_.append(data, count);
    return offset;
  }

 private:
  std::string bytes_;
};

TrackReference* ReferencesOfType(TrackRecord& track, OSType type) {
  for (TrackReference& references : track.references) {
    if (references.type == type) return &references;
  }
  return nullptr;
}

void MarkChanged(MovieRecord& movie) {
  movie.changed = true;
  if (movie.drawing) movie.drawing->drawn = false;
}

}  // namespace

// A track with no media yet and an empty edit list: it lasts nothing until media is
// inserted into it.
Track NewMovieTrack(Movie movie, Fixed width, Fixed height, short volume) {
  MovieRecord& record = MovieOf(movie);
  auto track = std::make_unique<TrackRecord>();
  track->movie = &record;
  uint32_t id = std::max<uint32_t>(record.nextTrackID, 1);
  for (const auto& other : record.tracks) id = std::max(id, other->id + 1);
  track->id = id;
  track->width = width;
  track->height = height;
  track->volume = volume;
  track->edits = {{0, -1, 0x10000}};
  record.tracks.push_back(std::move(track));
  TrackRecord& added = *record.tracks.back();
  try {
    RegisterTrack(added);
  } catch (...) {
    record.tracks.pop_back();
    throw;
  }
  record.nextTrackID = id + 1;
  MarkChanged(record);
  return added.reference;
}

// Without a data reference the media's samples stay in memory until the movie is written.
Media NewTrackMedia(Track track, OSType mediaType, TimeScale timeScale, Handle dataRef, OSType dataRefType) {
  TrackRecord& record = TrackOf(track);
  Check(!record.media, paramErr);
  Check(FindMediaType(mediaType) != nullptr, cantFindHandler);
  Check(timeScale > 0, paramErr);
  auto media = std::make_unique<MediaRecord>();
  media->type = mediaType;
  media->timeScale = timeScale;
  DataReference reference;
  if (dataRef != nullptr) {
    reference.type = dataRefType;
    reference.data = BytesOf(dataRef).copy();
  } else {
    reference.type = kHandleDataReference;
    reference.source = std::make_shared<AddedBytes>();
  }
  media->dataReferences.push_back(std::move(reference));
  record.media = std::move(media);
  try {
    RegisterMedia(record);
  } catch (...) {
    record.media.reset();
    throw;
  }
  MarkChanged(*record.movie);
  return record.media->reference;
}

OSErr BeginMediaEdits(Media media) {
  MediaOf(media).editing = true;
  return noErr;
}

OSErr EndMediaEdits(Media media) {
  MediaOf(media).editing = false;
  return noErr;
}

// `numberOfSamples` samples of equal size and duration, from `inOffset` in the handle: a
// description like the media's last is that one, any other becomes the next. A
// description that names no data reference names the media's own.
OSErr AddMediaSample(Media media, Handle dataIn, long inOffset, unsigned long size, TimeValue durationPerSample,
                     SampleDescriptionHandle description, long numberOfSamples, short sampleFlags,
                     TimeValue* sampleTime) {
  MediaRecord& record = MediaOf(media);
  const HandleBytes data = BytesOf(dataIn);
  Check(inOffset >= 0 && size > 0 && inOffset <= data.size && size <= static_cast<unsigned long>(data.size - inOffset),
        paramErr);
  Check(numberOfSamples > 0 && size % static_cast<unsigned long>(numberOfSamples) == 0, paramErr);
  Check(durationPerSample > 0, paramErr);
  auto* added = record.dataReferences.empty()
                    ? nullptr
                    : dynamic_cast<AddedBytes*>(record.dataReferences.front().source.get());
  Check(added != nullptr, featureUnsupported);
  const int64_t duration = int64_t(durationPerSample) * numberOfSamples;
  Check(record.duration + duration <= 0x7FFFFFFF, invalidDuration);

  // All or nothing: the new table and description are made aside and the bytes appended
  // last, so that a failure (memory running out) leaves the media as it was.
  std::optional<std::string> newDescription;
  size_t descriptionIndex = record.descriptions.size();
  if (description != nullptr) {
    std::string bytes = BytesOf(reinterpret_cast<Handle>(description)).copy();
    Check(bytes.size() >= sizeof(SampleDescription), invalidSampleDescription);
    int16_t dataRefIndex = 0;
    std::memcpy(&dataRefIndex, bytes.data() + offsetof(SampleDescription, dataRefIndex), 2);
    if (dataRefIndex == 0) {
      dataRefIndex = 1;
      std::memcpy(&bytes[offsetof(SampleDescription, dataRefIndex)], &dataRefIndex, 2);
    }
    if (record.descriptions.empty() || record.descriptions.back() != bytes) {
      newDescription = std::move(bytes);
      descriptionIndex = record.descriptions.size() + 1;
    }
  }
  Check(descriptionIndex >= 1, invalidSampleDescription);

  const int64_t start = record.samples.duration();
  SampleTable samples = record.samples;
  samples.appendChunkOf(added->size(), static_cast<uint32_t>(numberOfSamples), static_cast<uint32_t>(descriptionIndex));
  samples.appendSamples(static_cast<uint32_t>(numberOfSamples),
                        static_cast<uint32_t>(size / static_cast<unsigned long>(numberOfSamples)), durationPerSample,
                        0, (sampleFlags & 1) == 0);
  samples.index();
  if (newDescription) record.descriptions.reserve(record.descriptions.size() + 1);
  added->append(data.data + inOffset, size);
  if (newDescription) record.descriptions.push_back(std::move(*newDescription));
  record.samples = std::move(samples);
  record.duration = std::max<int64_t>(record.duration, record.samples.duration());
  if (sampleTime != nullptr) *sampleTime = static_cast<TimeValue>(start);
  MarkChanged(*record.track->movie);
  return noErr;
}

// `mediaDuration` units of the track's media from `mediaTime` on, played at `rate`, put in
// at `trackStart` of the track's time (-1: at its end).
OSErr InsertMediaIntoTrack(Track track, TimeValue trackStart, TimeValue mediaTime, TimeValue mediaDuration,
                           Fixed rate) {
  TrackRecord& record = TrackOf(track);
  Check(record.media != nullptr, invalidMedia);
  Check(trackStart >= -1 && mediaTime >= -1 && mediaDuration >= 0, paramErr);
  Check(rate > 0 || mediaTime == -1, paramErr);
  const int64_t scaled = Rescale(mediaDuration, record.media->timeScale, record.movie->timeScale) * 0x10000 /
                         (rate > 0 ? rate : 0x10000);
  Check(scaled <= 0x7FFFFFFF, invalidDuration);
  const Edit inserted{static_cast<int32_t>(scaled), mediaTime, rate > 0 ? rate : 0x10000};
  record.edits = EditsWithInserted(record, trackStart, inserted);
  MarkChanged(*record.movie);
  return noErr;
}

// Refers from the track to another of its movie; a reference already there keeps its
// index.
OSErr AddTrackReference(Track track, Track referenced, OSType type, long* index) {
  TrackRecord& record = TrackOf(track);
  const TrackRecord& other = TrackOf(referenced);
  Check(other.movie == record.movie && &other != &record && type != 0, paramErr);
  TrackReference* references = ReferencesOfType(record, type);
  if (references == nullptr) {
    record.references.push_back({type, {}});
    references = &record.references.back();
  }
  auto known = std::find(references->trackIDs.begin(), references->trackIDs.end(), other.id);
  if (known == references->trackIDs.end()) {
    references->trackIDs.push_back(other.id);
    known = references->trackIDs.end() - 1;
  }
  if (index != nullptr) *index = static_cast<long>(known - references->trackIDs.begin()) + 1;
  MarkChanged(*record.movie);
  return noErr;
}

// The references after it move down one. A type left without references keeps its place
// among the types, so that a walk of the types that deletes references goes on from it.
OSErr DeleteTrackReference(Track track, OSType type, long index) {
  TrackRecord& record = TrackOf(track);
  TrackReference* references = ReferencesOfType(record, type);
  Check(references != nullptr && index >= 1 && index <= static_cast<long>(references->trackIDs.size()), paramErr);
  references->trackIDs.erase(references->trackIDs.begin() + (index - 1));
  MarkChanged(*record.movie);
  return noErr;
}

// The reference type after `after` in the order the types came (0: the first); 0 after
// the last.
OSType GetNextTrackReferenceType(Track track, OSType after) {
  const TrackRecord& record = TrackOf(track);
  if (after == 0) return record.references.empty() ? 0 : record.references.front().type;
  for (size_t i = 0; i + 1 < record.references.size(); ++i) {
    if (record.references[i].type == after) return record.references[i + 1].type;
  }
  return 0;
}

// Other tracks' references to it stay, leading nowhere, as QuickTime leaves them.
void DisposeMovieTrack(Track track) {
  TrackRecord& record = TrackOf(track);
  MovieRecord& movie = *record.movie;
  const auto place = std::find_if(movie.tracks.begin(), movie.tracks.end(),
                                  [&](const std::unique_ptr<TrackRecord>& each) { return each.get() == &record; });
  Check(place != movie.tracks.end(), invalidTrack);
  UnregisterTrack(record);
  movie.tracks.erase(place);
  MarkChanged(movie);
}

// numerator / denominator in 16.16, the largest value of its sign when the denominator is 0.
Fixed FixRatio(short numerator, short denominator) {
  if (denominator == 0) return numerator < 0 ? static_cast<Fixed>(0x80000000) : 0x7FFFFFFF;
  return static_cast<Fixed>(int64_t(numerator) * 0x10000 / denominator);
}

}  // namespace qtimpl
