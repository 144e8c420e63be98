// The selection and the edits made with it: clearing it out of every track, pasting a whole
// movie in its place, and adding the selection of another movie as new tracks. An edit
// changes the movie whole or not at all: everything that can fail is made before anything
// of the movie is replaced.
#include <algorithm>
#include <cmath>
#include <map>

#include "library.h"
#include "toolbox/model.h"
#include "toolbox/edits.h"
#include "toolbox/playback.h"
#include "toolbox/track_copies.h"

namespace qtimpl {

namespace {

constexpr int64_t kLongest = 0x7FFFFFFF;

// Where the edits of a stretch of one movie go in another: at `start`, fitted into
// `duration` when it is not 0, else as long as they were in the other movie's time scale.
struct Placement {
  int64_t start;
  int64_t duration;
  int32_t toScale;
  int64_t fromDuration;
  int32_t fromScale;

  int64_t place(int64_t offset) const {
    return duration > 0 ? Rescale(offset, static_cast<int32_t>(fromDuration), static_cast<int32_t>(duration))
                        : Rescale(offset, fromScale, toScale);
  }
  // How much faster the media plays once fitted.
  Fixed rateOf(Fixed rate) const {
    if (duration <= 0) return rate;
    const long double speed =
        static_cast<long double>(fromDuration) * toScale / (static_cast<long double>(duration) * fromScale);
    const long double placed = std::nearbyint(rate * speed);
    Check(std::fabs(placed) <= kLongest && (placed != 0 || rate == 0), invalidDuration);
    return static_cast<Fixed>(placed);
  }
};

std::vector<Edit> PlacedEdits(const std::vector<Edit>& edits, const Placement& placement) {
  std::vector<Edit> placed;
  if (placement.start > 0) {
    Check(placement.start <= kLongest, invalidDuration);
    placed.push_back({static_cast<int32_t>(placement.start), -1, 0x10000});
  }
  int64_t from = 0;
  int64_t at = placement.start;
  for (const Edit& edit : edits) {
    from += edit.trackDuration;
    const int64_t end = placement.start + placement.place(from);
    Check(end - at <= kLongest, invalidDuration);
    if (end > at)
      placed.push_back({static_cast<int32_t>(end - at), edit.mediaTime,
                        edit.mediaTime < 0 ? edit.rate : placement.rateOf(edit.rate)});
    at = end;
  }
  return placed;
}

// References between the copied tracks follow them to their new IDs; others are dropped.
void KeepReferencesAmong(std::vector<std::unique_ptr<TrackRecord>>& copies, const std::map<uint32_t, uint32_t>& ids,
                         const std::vector<const TrackRecord*>& originals) {
  for (size_t i = 0; i < copies.size(); ++i) {
    for (const TrackReference& references : originals[i]->references) {
      TrackReference kept{references.type, {}};
      for (uint32_t id : references.trackIDs) {
        if (const auto found = ids.find(id); found != ids.end()) kept.trackIDs.push_back(found->second);
      }
      if (!kept.trackIDs.empty()) copies[i]->references.push_back(std::move(kept));
    }
  }
}


// Copies of the tracks of `from` that show media within [start, start + length) of it, placed
// in `record` as `placement` says, with the references among them kept.
std::vector<std::unique_ptr<TrackRecord>> PlacedCopies(MovieRecord& record, MovieRecord& from, int64_t start,
                                                       int64_t length, const Placement& placement) {
  std::vector<std::unique_ptr<TrackRecord>> copies;
  std::vector<const TrackRecord*> originals;
  std::map<uint32_t, uint32_t> ids;
  uint32_t id = NextTrackID(record);
  for (const auto& track : from.tracks) {
    const std::vector<Edit> edits = EditsWithin(*track, start, start + length);
    if (edits.empty()) continue;
    copies.push_back(CopyOfTrack(*track, PlacedEdits(edits, placement), id));
    originals.push_back(track.get());
    ids[track->id] = id++;
  }
  KeepReferencesAmong(copies, ids, originals);
  return copies;
}

// The copies join the movie as its last tracks, all of them or none.
void AddTracks(MovieRecord& record, std::vector<std::unique_ptr<TrackRecord>>& copies) {
  record.tracks.reserve(record.tracks.size() + copies.size());
  const size_t before = record.tracks.size();
  try {
    for (auto& copy : copies) {
      copy->movie = &record;
      record.tracks.push_back(std::move(copy));
      RegisterTrack(*record.tracks.back());
    }
  } catch (...) {
    // The track that failed forgot itself; the ones before it are forgotten here.
    if (record.tracks.size() > before) record.tracks.pop_back();
    while (record.tracks.size() > before) {
      UnregisterTrack(*record.tracks.back());
      record.tracks.pop_back();
    }
    throw;
  }
  for (const auto& track : record.tracks) record.nextTrackID = std::max(record.nextTrackID, track->id + 1);
}

}  // namespace

void GetMovieSelection(Movie movie, TimeValue* start, TimeValue* duration) {
  const MovieRecord& record = MovieOf(movie);
  if (start != nullptr) *start = record.selectionTime;
  if (duration != nullptr) *duration = record.selectionDuration;
}

void SetMovieSelection(Movie movie, TimeValue start, TimeValue duration) {
  MovieRecord& record = MovieOf(movie);
  Check(start >= 0, invalidTime);
  Check(duration >= 0, invalidDuration);
  record.selectionTime = start;
  record.selectionDuration = duration;
}

// The selection leaves every track; what followed it moves up, the movie's time with it.
void ClearMovieSelection(Movie movie) {
  MovieRecord& record = MovieOf(movie);
  const int64_t from = record.selectionTime;
  const int64_t to = std::min<int64_t>(from + record.selectionDuration, record.duration());
  if (to <= from) return;
  std::vector<std::vector<Edit>> cut;
  cut.reserve(record.tracks.size());
  for (const auto& track : record.tracks) cut.push_back(EditsWithout(*track, from, to));

  const DWORD now = TicksNow();
  Anchor(record, now);
  for (size_t i = 0; i < cut.size(); ++i) record.tracks[i]->edits.swap(cut[i]);
  const int64_t time = record.currentTime;
  AnchorAt(record, static_cast<int32_t>(time < from ? time : time < to ? from : time - (to - from)), now);
  record.selectionDuration = 0;
  record.changed = true;
}

// Every track of the source's selection that shows media joins this movie as a new track
// over this movie's selection (fitted into it unless it is empty); the selection becomes
// what was added.
void AddMovieSelection(Movie movie, Movie source) {
  MovieRecord& record = MovieOf(movie);
  MovieRecord& from = MovieOf(source);
  const int64_t start = from.selectionTime;
  const int64_t length = from.selectionDuration;
  if (length <= 0) return;
  const Placement placement{record.selectionTime, record.selectionDuration, record.timeScale, length, from.timeScale};
  std::vector<std::unique_ptr<TrackRecord>> copies = PlacedCopies(record, from, start, length, placement);
  if (copies.empty()) return;
  AddTracks(record, copies);
  record.selectionDuration = static_cast<int32_t>(std::min<int64_t>(placement.place(length), kLongest));
  record.changed = true;
}

// The whole source takes the place of the selection: the selection leaves every track, what
// followed it moves on by the source's duration, and the source's tracks that show media
// join the movie as new tracks there. The selection becomes what was pasted.
void PasteMovieSelection(Movie movie, Movie source) {
  MovieRecord& record = MovieOf(movie);
  MovieRecord& from = MovieOf(source);
  const int64_t length = from.duration();
  if (length <= 0 || &record == &from) return;
  const int64_t at = std::min<int64_t>(record.selectionTime, record.duration());
  const int64_t to = std::min<int64_t>(at + record.selectionDuration, record.duration());
  const Placement placement{at, 0, record.timeScale, length, from.timeScale};
  const int64_t pasted = placement.place(length);
  Check(at + pasted <= kLongest, invalidDuration);
  std::vector<std::vector<Edit>> spaced;
  spaced.reserve(record.tracks.size());
  for (const auto& track : record.tracks) {
    spaced.push_back(EditsWithGap(*track, EditsWithout(*track, at, to), at, pasted));
  }
  std::vector<std::unique_ptr<TrackRecord>> copies = PlacedCopies(record, from, 0, length, placement);

  const DWORD now = TicksNow();
  Anchor(record, now);
  const size_t before = record.tracks.size();
  for (size_t i = 0; i < before; ++i) record.tracks[i]->edits.swap(spaced[i]);
  try {
    AddTracks(record, copies);
  } catch (...) {
    for (size_t i = 0; i < before; ++i) record.tracks[i]->edits.swap(spaced[i]);
    throw;
  }
  const int64_t time = record.currentTime;
  AnchorAt(record, static_cast<int32_t>(time < at ? time : time < to ? at + pasted : time - (to - at) + pasted), now);
  record.selectionTime = static_cast<int32_t>(at);
  record.selectionDuration = static_cast<int32_t>(pasted);
  record.changed = true;
}

}  // namespace qtimpl
