#include "toolbox/track_copies.h"

#include <algorithm>

#include "files/files.h"
#include "library.h"

namespace qtimpl {

namespace {

// A copy of the media for another movie: its samples are read where they are, so a
// reference to the movie's own file becomes an alias of that file.
std::unique_ptr<MediaRecord> CopyOfMedia(MediaRecord& media) {
  auto copy = std::make_unique<MediaRecord>(media);
  copy->track = nullptr;
  copy->reference = nullptr;
  copy->userData.reference = nullptr;
  for (size_t i = 0; i < copy->dataReferences.size(); ++i) {
    DataReference& reference = copy->dataReferences[i];
    if (!reference.data.empty()) continue;
    if (!reference.source) reference.source = ResolveDataReference(media, media.dataReferences[i]);
    if (reference.source && !reference.source->path().empty()) {
      reference.type = FOUR_CHAR_CODE("alis");
      reference.data = AliasOf(reference.source->path());
    }
  }
  return copy;
}

}  // namespace

std::unique_ptr<TrackRecord> CopyOfTrack(TrackRecord& track, std::vector<Edit> edits, uint32_t id) {
  auto copy = std::make_unique<TrackRecord>();
  copy->id = id;
  copy->enabled = track.enabled;
  copy->layer = track.layer;
  copy->alternateGroup = track.alternateGroup;
  copy->volume = track.volume;
  copy->matrix = track.matrix;
  copy->width = track.width;
  copy->height = track.height;
  copy->creationTime = track.creationTime;
  copy->modificationTime = track.modificationTime;
  copy->edits = std::move(edits);
  copy->userData.items = track.userData.items;
  copy->clip = track.clip;
  copy->media = CopyOfMedia(*track.media);
  return copy;
}


uint32_t NextTrackID(const MovieRecord& movie) {
  uint32_t next = std::max<uint32_t>(movie.nextTrackID, 1);
  for (const auto& track : movie.tracks) next = std::max(next, track->id + 1);
  return next;
}

// The clone gets the next ID of the movie it joins; its edits keep their length in that
// movie's time scale. Without kQTCloneDontCopyEdits the clone shows what the track shows;
// with it, the clone has the media and shows none of it. Samples stay where they are
// either way: sharing them (kQTCloneShareSamples) and copying them read the same bytes.
OSErr AddClonedTrackToMovie(Track source, Movie destination, long flags, Track* clone) {
  if (clone != nullptr) *clone = nullptr;
  TrackRecord& track = TrackOf(source);
  MovieRecord& movie = MovieOf(destination);
  Check(track.media != nullptr, invalidMedia);
  std::vector<Edit> edits;
  if ((flags & kQTCloneDontCopyEdits) != 0) {
    edits.push_back({0, -1, 0x10000});
  } else {
    for (Edit edit : track.edits) {
      const int64_t duration = Rescale(edit.trackDuration, track.movie->timeScale, movie.timeScale);
      Check(duration <= 0x7FFFFFFF, invalidDuration);
      edit.trackDuration = static_cast<int32_t>(duration);
      edits.push_back(edit);
    }
  }
  const uint32_t id = NextTrackID(movie);
  std::unique_ptr<TrackRecord> copy = CopyOfTrack(track, std::move(edits), id);
  copy->movie = &movie;
  movie.tracks.push_back(std::move(copy));
  try {
    RegisterTrack(*movie.tracks.back());
  } catch (...) {
    movie.tracks.pop_back();  // it forgot itself
    throw;
  }
  movie.nextTrackID = id + 1;
  movie.changed = true;
  if (clone != nullptr) *clone = movie.tracks.back()->reference;
  return noErr;
}

}  // namespace qtimpl
