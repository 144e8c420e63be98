// What a track keeps besides its media: its creation and modification times, volume,
// dimensions, offset into the movie, layer, matrix and clip region. Values stored in the movie mark it
// changed when they change.
#include <cstring>

#include "images/regions.h"
#include "library.h"
#include "memory.h"
#include "toolbox/edits.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

template <typename T>
void Store(TrackRecord& track, T& field, T value) {
  if (field == value) return;
  field = value;
  track.movie->changed = true;
}

}  // namespace

unsigned long GetTrackCreationTime(Track track) { return TrackOf(track).creationTime; }

unsigned long GetTrackModificationTime(Track track) { return TrackOf(track).modificationTime; }

short GetTrackVolume(Track track) { return TrackOf(track).volume; }

void SetTrackVolume(Track track, short volume) {
  TrackRecord& record = TrackOf(track);
  Store<int16_t>(record, record.volume, volume);
}

void GetTrackDimensions(Track track, Fixed* width, Fixed* height) {
  const TrackRecord& record = TrackOf(track);
  if (width != nullptr) *width = record.width;
  if (height != nullptr) *height = record.height;
}

void SetTrackDimensions(Track track, Fixed width, Fixed height) {
  TrackRecord& record = TrackOf(track);
  Check(width >= 0 && height >= 0, paramErr);
  Store<int32_t>(record, record.width, width);
  Store<int32_t>(record, record.height, height);
}

short GetTrackLayer(Track track) { return TrackOf(track).layer; }

void SetTrackLayer(Track track, short layer) {
  TrackRecord& record = TrackOf(track);
  Store<int16_t>(record, record.layer, layer);
}

// The empty edits the track starts with.
TimeValue GetTrackOffset(Track track) {
  int64_t offset = 0;
  for (const Edit& edit : TrackOf(track).edits) {
    if (edit.mediaTime >= 0) break;
    offset += edit.trackDuration;
  }
  return static_cast<TimeValue>(offset);
}

// The empty edits at the track's start become one of the new offset (none for 0); what
// follows them moves with it.
void SetTrackOffset(Track track, TimeValue offset) {
  TrackRecord& record = TrackOf(track);
  Check(offset >= 0, paramErr);
  std::vector<Edit> edits = EditsOf(record);
  size_t leading = 0;
  int64_t rest = 0;
  while (leading < edits.size() && edits[leading].mediaTime < 0) ++leading;
  for (size_t i = leading; i < edits.size(); ++i) rest += edits[i].trackDuration;
  Check(rest <= 0x7FFFFFFF - offset, invalidDuration);
  edits.erase(edits.begin(), edits.begin() + static_cast<long>(leading));
  if (offset > 0) edits.insert(edits.begin(), Edit{offset, -1, 0x10000});
  if (edits.empty()) edits.push_back({0, -1, 0x10000});
  if (edits != record.edits) {
    record.edits = std::move(edits);
    record.movie->changed = true;
  }
}

void GetTrackMatrix(Track track, MatrixRecord* matrix) {
  const TrackRecord& record = TrackOf(track);
  Check(matrix != nullptr, paramErr);
  std::memcpy(matrix->matrix, record.matrix.data(), sizeof matrix->matrix);
}

// Nil stands for the identity matrix.
void SetTrackMatrix(Track track, const MatrixRecord* matrix) {
  TrackRecord& record = TrackOf(track);
  Matrix values = kIdentityMatrix;
  if (matrix != nullptr) std::memcpy(values.data(), matrix->matrix, sizeof matrix->matrix);
  Store(record, record.matrix, values);
}

// A copy of the track's clip region for the caller to dispose of; nil when it is not clipped.
RgnHandle GetTrackClipRgn(Track track) {
  const TrackRecord& record = TrackOf(track);
  return record.clip.empty() ? nullptr : reinterpret_cast<RgnHandle>(NewHandleWith(record.clip));
}

// The track keeps a copy of the region; nil takes its clipping away.
void SetTrackClipRgn(Track track, RgnHandle region) {
  TrackRecord& record = TrackOf(track);
  std::string clip;
  if (region != nullptr) {
    Check(IsRegion(reinterpret_cast<Handle>(region)), paramErr);
    clip = BytesOf(reinterpret_cast<Handle>(region)).copy();
  }
  Store(record, record.clip, clip);
}

}  // namespace qtimpl
