// The next interesting time of a movie: where, from a time on, forward or backward, one of
// its enabled tracks of the media types asked for starts showing another sample (a sync
// sample, for nextTimeSyncSample) or starts an edit, within the active segment unless told
// to ignore it. Samples are found in display order, as they are shown.
#include <algorithm>
#include <optional>

#include "library.h"
#include "toolbox/model.h"
#include "toolbox/edits.h"
#include "toolbox/playback.h"

namespace qtimpl {

namespace {

constexpr short kSampleFlags = nextTimeMediaSample | nextTimeSyncSample | nextTimeStep;
constexpr short kEditFlags = nextTimeMediaEdit | nextTimeTrackEdit;

struct Interesting {
  int64_t time;
  int64_t duration;
};

// One edit of a track, placed in the movie's time: media times of movie times and back.
class EditView {
 public:
  EditView(const TrackRecord& track, const Edit& edit, int64_t start)
      : edit_(edit),
        table_(track.media->samples),
        movieScale_(track.movie->timeScale),
        mediaScale_(track.media->timeScale),
        start_(start),
        end_(start + edit.trackDuration) {}

  int64_t start() const { return start_; }
  int64_t end() const { return end_; }
  bool showsMedia() const { return edit_.mediaTime >= 0 && edit_.rate > 0 && table_.sampleCount > 0; }

  int64_t mediaTimeAt(int64_t time) const { return MediaTimeInto(edit_, time - start_, movieScale_, mediaScale_); }
  // The first movie time of the edit at which media time `media` is shown; the edit's
  // end when it shows no such time. Media times grow with movie times in an edit that
  // plays forward, so the time is sought by halves.
  int64_t timeOf(int64_t media) const {
    int64_t low = start_;
    int64_t high = end_;
    while (low < high) {
      const int64_t middle = low + (high - low) / 2;
      if (mediaTimeAt(middle) >= media) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }

  // The sample shown at media time `media`: the first one shown when it is earlier than
  // every sample; none past the last.
  std::optional<uint32_t> sampleShownAt(int64_t media) const {
    if (media < table_.displayStart()) return table_.sampleAtDisplayTime(table_.displayStart());
    return table_.sampleAtDisplayTime(media);
  }
  std::optional<uint32_t> nextShown(uint32_t sample) const {
    return table_.sampleAtDisplayTime(table_.displayTime(sample) + table_.displayDuration(sample));
  }
  std::optional<uint32_t> previousShown(uint32_t sample) const {
    const int64_t shown = table_.displayTime(sample);
    return shown > table_.displayStart() ? table_.sampleAtDisplayTime(shown - 1) : std::nullopt;
  }
  bool isSync(uint32_t sample) const { return table_.isSync(sample); }

  // Where the sample starts showing in this edit (its start when it began earlier), and
  // for how long it shows there.
  Interesting shownTimes(uint32_t sample) const {
    const int64_t shown = std::max(timeOf(table_.displayTime(sample)), start_);
    const int64_t until = std::min(timeOf(table_.displayTime(sample) + table_.displayDuration(sample)), end_);
    return {shown, std::max<int64_t>(until - shown, 0)};
  }

 private:
  const Edit& edit_;
  const SampleTable& table_;
  int32_t movieScale_;
  int32_t mediaScale_;
  int64_t start_;
  int64_t end_;
};

struct Search {
  int64_t time;
  bool forward;
  bool edgeOK;
  bool syncOnly;

  bool accepts(int64_t candidate) const {
    if (forward) return edgeOK ? candidate >= time : candidate > time;
    return edgeOK ? candidate <= time : candidate < time;
  }
  bool better(const Interesting& candidate, const std::optional<Interesting>& best) const {
    return !best || (forward ? candidate.time < best->time : candidate.time > best->time);
  }
};

// The sample of the edit the search meets first.
std::optional<Interesting> SampleInEdit(const EditView& edit, const Search& search) {
  const int64_t from = std::clamp(search.time, edit.start(), edit.end() - 1);
  std::optional<uint32_t> sample = edit.sampleShownAt(edit.mediaTimeAt(from));
  while (sample) {
    const Interesting shown = edit.shownTimes(*sample);
    if (shown.time >= edit.end()) return std::nullopt;
    if (search.accepts(shown.time) && (!search.syncOnly || edit.isSync(*sample))) return shown;
    if (!search.forward && shown.time <= edit.start()) return std::nullopt;
    sample = search.forward ? edit.nextShown(*sample) : edit.previousShown(*sample);
  }
  return std::nullopt;
}

bool OfTypes(const TrackRecord& track, short count, const OSType* types) {
  if (count == 0) return true;
  return std::find(types, types + count, track.media->type) != types + count;
}

}  // namespace

// -1 and 0 when nothing is interesting any more.
void GetMovieNextInterestingTime(Movie movie, short flags, short numMediaTypes, const OSType* whichMediaTypes,
                                 TimeValue time, Fixed rate, TimeValue* interestingTime,
                                 TimeValue* interestingDuration) {
  MovieRecord& record = MovieOf(movie);
  Check(numMediaTypes >= 0 && (numMediaTypes == 0 || whichMediaTypes != nullptr), paramErr);
  const PlayBounds bounds =
      (flags & nextTimeIgnoreActiveSegment) != 0 ? PlayBounds{0, record.duration()} : BoundsOf(record);
  Search search{time, rate >= 0, (flags & nextTimeEdgeOK) != 0, (flags & kSampleFlags) == nextTimeSyncSample};
  // From outside the bounds, the search starts at the bound it comes to, which counts.
  if (search.forward ? time < bounds.start : time >= bounds.end) {
    search.time = search.forward ? bounds.start : bounds.end - 1;
    search.edgeOK = true;
  }
  std::optional<Interesting> best;
  const auto consider = [&](const Interesting& candidate) {
    if (candidate.time >= bounds.start && candidate.time < bounds.end && search.accepts(candidate.time) &&
        search.better(candidate, best)) {
      best = candidate;
    }
  };
  for (const auto& track : record.tracks) {
    if (!track->enabled || !track->media || !OfTypes(*track, numMediaTypes, whichMediaTypes)) continue;
    int64_t start = 0;
    for (const Edit& edit : EditsOf(*track)) {
      const EditView view(*track, edit, start);
      start = view.end();
      if (view.end() <= view.start()) continue;
      if ((flags & kEditFlags) != 0) consider({view.start(), edit.trackDuration});
      if ((flags & kSampleFlags) != 0 && view.showsMedia()) {
        if (const auto sample = SampleInEdit(view, search)) consider(*sample);
      }
    }
  }
  if (interestingTime != nullptr) *interestingTime = best ? static_cast<TimeValue>(best->time) : -1;
  if (interestingDuration != nullptr) *interestingDuration = best ? static_cast<TimeValue>(best->duration) : 0;
}

}  // namespace qtimpl
