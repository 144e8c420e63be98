#include "toolbox/edits.h"

#include <algorithm>

#include "library.h"

namespace qtimpl {

namespace {

constexpr int32_t kNormalRate = 0x10000;

// The part of `edit` from `offset` on, `duration` long.
Edit PartOf(const Edit& edit, int64_t offset, int64_t duration, const TrackRecord& track) {
  Edit part = edit;
  part.trackDuration = static_cast<int32_t>(duration);
  if (edit.mediaTime >= 0 && offset > 0) {
    const int64_t media = MediaTimeInto(edit, offset, track.movie->timeScale, track.media->timeScale);
    Check(media <= 0x7FFFFFFF, invalidDuration);
    part.mediaTime = static_cast<int32_t>(media);
  }
  return part;
}

// Adjacent empty edits become one.
void Append(std::vector<Edit>& edits, const Edit& edit) {
  if (edit.trackDuration <= 0) return;
  if (edit.mediaTime < 0 && !edits.empty() && edits.back().mediaTime < 0 &&
      edits.back().trackDuration <= 0x7FFFFFFF - edit.trackDuration) {
    edits.back().trackDuration += edit.trackDuration;
    return;
  }
  edits.push_back(edit);
}

// Calls `take(edit, offset into it, length)` for each piece of the edits inside [from, to).
template <typename Take>
void EachPieceWithin(const std::vector<Edit>& edits, int64_t from, int64_t to, const Take& take) {
  int64_t start = 0;
  for (const Edit& edit : edits) {
    const int64_t end = start + edit.trackDuration;
    const int64_t first = std::max(start, from);
    const int64_t last = std::min(end, to);
    if (first < last) take(edit, first - start, last - first);
    start = end;
  }
}

}  // namespace

std::vector<Edit> EditsOf(const TrackRecord& track) {
  if (!track.edits.empty()) return track.edits;
  const int64_t duration = track.duration();
  Check(duration <= 0x7FFFFFFF, invalidDuration);
  return {{static_cast<int32_t>(duration), 0, kNormalRate}};
}

std::vector<Edit> EditsWithout(const TrackRecord& track, int64_t from, int64_t to) {
  const std::vector<Edit> edits = EditsOf(track);
  std::vector<Edit> kept;
  EachPieceWithin(edits, 0, from, [&](const Edit& edit, int64_t offset, int64_t length) {
    Append(kept, PartOf(edit, offset, length, track));
  });
  EachPieceWithin(edits, to, INT64_MAX, [&](const Edit& edit, int64_t offset, int64_t length) {
    Append(kept, PartOf(edit, offset, length, track));
  });
  // An edit list is never empty once cut: none would mean the whole media.
  if (kept.empty()) kept.push_back({0, -1, kNormalRate});
  return kept;
}

std::vector<Edit> EditsWithin(const TrackRecord& track, int64_t from, int64_t to) {
  std::vector<Edit> taken;
  if (!track.media) return taken;
  bool showsMedia = false;
  EachPieceWithin(EditsOf(track), from, to, [&](const Edit& edit, int64_t offset, int64_t length) {
    Append(taken, PartOf(edit, offset, length, track));
    showsMedia = showsMedia || edit.mediaTime >= 0;
  });
  if (!showsMedia) taken.clear();
  return taken;
}

std::vector<Edit> EditsWithGap(const TrackRecord& track, const std::vector<Edit>& edits, int64_t at, int64_t length) {
  int64_t end = 0;
  for (const Edit& edit : edits) end += edit.trackDuration;
  if (length <= 0 || at >= end) return edits;
  Check(length <= 0x7FFFFFFF, invalidDuration);
  std::vector<Edit> spaced;
  EachPieceWithin(edits, 0, at, [&](const Edit& edit, int64_t offset, int64_t piece) {
    Append(spaced, PartOf(edit, offset, piece, track));
  });
  Append(spaced, {static_cast<int32_t>(length), -1, kNormalRate});
  EachPieceWithin(edits, at, INT64_MAX, [&](const Edit& edit, int64_t offset, int64_t piece) {
    Append(spaced, PartOf(edit, offset, piece, track));
  });
  return spaced;
}

std::vector<Edit> EditsWithInserted(const TrackRecord& track, int64_t at, const Edit& edit) {
  const std::vector<Edit> edits = EditsOf(track);
  int64_t end = 0;
  for (const Edit& each : edits) end += each.trackDuration;
  if (at < 0) at = end;
  std::vector<Edit> result;
  EachPieceWithin(edits, 0, at, [&](const Edit& each, int64_t offset, int64_t length) {
    Append(result, PartOf(each, offset, length, track));
  });
  if (at > end) {
    Check(at - end <= 0x7FFFFFFF, invalidDuration);
    Append(result, {static_cast<int32_t>(at - end), -1, kNormalRate});
  }
  Append(result, edit);
  EachPieceWithin(edits, at, INT64_MAX, [&](const Edit& each, int64_t offset, int64_t length) {
    Append(result, PartOf(each, offset, length, track));
  });
  if (result.empty()) result.push_back({0, -1, kNormalRate});
  return result;
}

int64_t MediaTimeInto(const Edit& edit, int64_t offset, int32_t movieScale, int32_t mediaScale) {
  return edit.mediaTime + Rescale(offset, movieScale, mediaScale) * edit.rate / kNormalRate;
}

}  // namespace qtimpl
