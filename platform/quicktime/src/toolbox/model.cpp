#include "toolbox/model.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "seam_parts.h"

#include "components/components.h"
#include "images/movie_drawing.h"
#include "library.h"
#include "objects.h"

namespace qtimpl {

namespace {

struct Objects {
  ObjectTable<MovieRecord> movies;
  ObjectTable<UserDataList> userDataLists;  // free-standing ones
  std::map<uintptr_t, TrackRecord*> tracks;
  std::map<uintptr_t, MediaRecord*> media;
  std::map<uintptr_t, UserDataList*> userData;  // every list, the movies' own included
  std::map<uintptr_t, MovieRecord*> timeBases;  // each movie's own
};

Objects& objects() { return processWide<Objects>(); }

// A reference that no live movie, track, media, user data list or time base holds, so that
// one of another kind is still recognised as such once the counter has come round.
uintptr_t UnusedModelReference() {
  const Objects& all = objects();
  return UnusedReference(all.movies, all.tracks, all.media, all.userData, all.timeBases);
}

template <typename Reference>
uintptr_t Key(Reference reference) {
  return reinterpret_cast<uintptr_t>(reference);
}

// The live object a reference stands for; fails with `missing` when it stands for none.
template <typename Object, typename Reference>
Object& Found(const std::map<uintptr_t, Object*>& table, Reference reference, OSErr missing) {
  const auto found = table.find(Key(reference));
  if (found == table.end()) Fail(missing);
  return *found->second;
}

void RegisterUserData(UserDataList& list) {
  const uintptr_t key = UnusedModelReference();
  objects().userData[key] = &list;
  list.reference = reinterpret_cast<UserData>(key);
}

// Erasing allocates nothing: forgetting cannot fail.

void ForgetTrack(TrackRecord& track) {
  DetachMetadata(track.metadataStore.get());
  Objects& all = objects();
  all.tracks.erase(Key(track.reference));
  all.userData.erase(Key(track.userData.reference));
  if (track.media) {
    all.media.erase(Key(track.media->reference));
    all.userData.erase(Key(track.media->userData.reference));
    track.media->handlerInstance.close();
  }
}

}  // namespace

const UserDataList::Item* UserDataList::find(OSType type, long index) const {
  long seen = 0;
  const long wanted = index < 1 ? 1 : index;
  for (const Item& item : items) {
    if (item.type == type && ++seen == wanted) return &item;
  }
  return nullptr;
}

UserDataList::Item* UserDataList::find(OSType type, long index) {
  return const_cast<Item*>(static_cast<const UserDataList*>(this)->find(type, index));
}

long UserDataList::count(OSType type) const {
  long count = 0;
  for (const Item& item : items) count += item.type == type ? 1 : 0;
  return count;
}

bool UserDataList::remove(OSType type, long index) {
  const Item* item = find(type, index);
  if (item == nullptr) return false;
  items.erase(items.begin() + (item - items.data()));
  return true;
}

void HandlerInstance::close() {
  if (instance_ != nullptr) ReleaseInstance(instance_);
  instance_ = nullptr;
}

int64_t Rescale(int64_t value, int32_t from, int32_t to) {
  if (from <= 0 || from == to) return value;
  // In two parts, so that value × to does not overflow; what no 64 bits hold is the
  // largest time there is.
  const int64_t whole = value / from;
  const int64_t part = value % from * to / from;
  constexpr int64_t kLargest = INT64_MAX;
  if (to > 0 && (whole > (kLargest - to) / to || whole < -(kLargest - to) / to)) {
    return whole < 0 ? -kLargest : kLargest;
  }
  return whole * to + part;
}

std::vector<Edit> EditsStartingAt(const MediaRecord& media, int64_t start, int32_t movieScale) {
  if (start == 0) return {};
  constexpr int64_t kLongest = 0x7FFFFFFF;
  const int64_t extent = std::max(media.duration, media.samples.displayEnd());
  const int64_t shown = std::max<int64_t>(0, start > 0 ? extent : extent + start);
  const int64_t duration = Rescale(shown, media.timeScale, movieScale);
  Check(duration <= kLongest && -start <= kLongest, invalidDuration);
  if (start < 0) return {{static_cast<int32_t>(duration), static_cast<int32_t>(-start), 0x10000}};
  const int64_t empty = Rescale(start, media.timeScale, movieScale);
  Check(empty <= kLongest - duration, invalidDuration);
  return {{static_cast<int32_t>(empty), -1, 0x10000}, {static_cast<int32_t>(duration), 0, 0x10000}};
}

int64_t TrackRecord::duration() const {
  if (!edits.empty()) {
    int64_t total = 0;
    for (const Edit& edit : edits) total += edit.trackDuration;
    return total;
  }
  // The whole media once: up to the end of its last sample's display.
  if (!media) return 0;
  const int64_t extent = std::max(media->duration, media->samples.displayEnd());
  return Rescale(extent, media->timeScale, movie != nullptr ? movie->timeScale : media->timeScale);
}

int64_t MovieRecord::duration() const {
  int64_t longest = 0;
  for (const auto& track : tracks) longest = std::max(longest, track->duration());
  return longest;
}

MovieRecord& MovieOf(Movie movie) {
  MovieRecord* record = objects().movies.find(movie);
  if (record == nullptr) Fail(invalidMovie);
  return *record;
}

TrackRecord& TrackOf(Track track) { return Found(objects().tracks, track, invalidTrack); }
MediaRecord& MediaOf(Media media) { return Found(objects().media, media, invalidMedia); }
UserDataList& UserDataOf(UserData userData) { return Found(objects().userData, userData, paramErr); }
MovieRecord& MovieOfTimeBase(TimeBase timeBase) { return Found(objects().timeBases, timeBase, paramErr); }

void RegisterTrack(TrackRecord& track) {
  Objects& all = objects();
  try {
    const uintptr_t key = UnusedModelReference();
    all.tracks[key] = &track;
    track.reference = reinterpret_cast<Track>(key);
    RegisterUserData(track.userData);
    if (track.media) RegisterMedia(track);
  } catch (...) {
    ForgetTrack(track);
    throw;
  }
}

void RegisterMedia(TrackRecord& track) {
  Objects& all = objects();
  try {
    const uintptr_t mediaKey = UnusedModelReference();
    track.media->track = &track;
    all.media[mediaKey] = track.media.get();
    track.media->reference = reinterpret_cast<Media>(mediaKey);
    RegisterUserData(track.media->userData);
  } catch (...) {
    all.media.erase(Key(track.media->reference));
    throw;
  }
}

void UnregisterTrack(TrackRecord& track) { ForgetTrack(track); }

// All of it or nothing: what was made known before running out of memory is forgotten.
// A new movie draws into the current port.
Movie Register(std::unique_ptr<MovieRecord> movie) {
  if (!movie->drawing) movie->drawing = NewMovieDrawing();
  MovieRecord& record = *movie;
  record.playback.volume = record.preferredVolume;  // a movie plays at its preferred volume until told otherwise
  Objects& all = objects();
  record.reference = all.movies.add<Movie>(std::move(movie), all.tracks, all.media, all.userData, all.timeBases);
  try {
    RegisterUserData(record.userData);
    const uintptr_t timeBase = UnusedModelReference();
    all.timeBases[timeBase] = &record;
    record.timeBase = reinterpret_cast<TimeBase>(timeBase);
    for (auto& track : record.tracks) {
      track->movie = &record;
      RegisterTrack(*track);
    }
  } catch (...) {
    Unregister(record.reference);
    throw;
  }
  return record.reference;
}

std::unique_ptr<MovieRecord> Unregister(Movie movie) {
  std::unique_ptr<MovieRecord> record = objects().movies.remove(movie);
  if (!record) Fail(invalidMovie);
  objects().userData.erase(Key(record->userData.reference));
  DetachMetadata(record->metadataStore.get());
  objects().timeBases.erase(Key(record->timeBase));
  for (auto& track : record->tracks) ForgetTrack(*track);
  return record;
}

size_t LiveMovies() { return objects().movies.size(); }

std::vector<Movie> AllMovies() { return objects().movies.references<Movie>(); }

UserData AddUserDataList(std::unique_ptr<UserDataList> list) {
  UserDataList& added = *list;
  Objects& all = objects();
  added.reference =
      all.userDataLists.add<UserData>(std::move(list), all.movies, all.tracks, all.media, all.userData, all.timeBases);
  try {
    objects().userData[Key(added.reference)] = &added;
  } catch (...) {
    objects().userDataLists.remove(added.reference);
    throw;
  }
  return added.reference;
}

bool DisposeUserDataList(UserData userData) {
  std::unique_ptr<UserDataList> list = objects().userDataLists.remove(userData);
  if (!list) return false;
  objects().userData.erase(Key(userData));
  return true;
}

}  // namespace qtimpl

namespace qtseam {

size_t liveMovies() { return qtimpl::LiveMovies(); }
size_t liveUserDataLists() { return qtimpl::objects().userDataLists.size(); }

}  // namespace qtseam
