// The next interesting time of a movie or of one track: where, from a time on, forward or
// backward, the track (or one of the movie's enabled tracks of the media types asked for)
// starts showing another sample (a sync sample, for nextTimeSyncSample) or starts an edit,
// within the active segment unless told to ignore it. Samples are found in display order,
// as they are shown.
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

// Where the search from `time` meets something interesting within the bounds of the
// track's movie: -1 and 0 when nothing is interesting any more.
class NextInteresting {
 public:
  NextInteresting(const MovieRecord& movie, short flags, TimeValue time, Fixed rate)
      : flags_(flags),
        bounds_((flags & nextTimeIgnoreActiveSegment) != 0 ? PlayBounds{0, movie.duration()} : BoundsOf(movie)),
        search_{time, rate >= 0, (flags & nextTimeEdgeOK) != 0, (flags & kSampleFlags) == nextTimeSyncSample} {
    // From outside the bounds, the search starts at the bound it comes to, which counts.
    if (search_.forward ? time < bounds_.start : time >= bounds_.end) {
      search_.time = search_.forward ? bounds_.start : bounds_.end - 1;
      search_.edgeOK = true;
    }
  }

  void consider(const TrackRecord& track) {
    int64_t start = 0;
    for (const Edit& edit : EditsOf(track)) {
      const EditView view(track, edit, start);
      start = view.end();
      if (view.end() <= view.start()) continue;
      if ((flags_ & kEditFlags) != 0) consider({view.start(), edit.trackDuration});
      if ((flags_ & kSampleFlags) != 0 && view.showsMedia()) {
        if (const auto sample = SampleInEdit(view, search_)) consider(*sample);
      }
    }
  }

  void give(TimeValue* interestingTime, TimeValue* interestingDuration) const {
    if (interestingTime != nullptr) *interestingTime = best_ ? static_cast<TimeValue>(best_->time) : -1;
    if (interestingDuration != nullptr) *interestingDuration = best_ ? static_cast<TimeValue>(best_->duration) : 0;
  }

 private:
  void consider(const Interesting& candidate) {
    if (candidate.time >= bounds_.start && candidate.time < bounds_.end && search_.accepts(candidate.time) &&
        search_.better(candidate, best_)) {
      best_ = candidate;
    }
  }

  short flags_;
  PlayBounds bounds_;
  Search search_;
  std::optional<Interesting> best_;
};

}  // namespace

void GetMovieNextInterestingTime(Movie movie, short flags, short numMediaTypes, const OSType* whichMediaTypes,
                                 TimeValue time, Fixed rate, TimeValue* interestingTime,
                                 TimeValue* interestingDuration) {
  MovieRecord& record = MovieOf(movie);
  Check(numMediaTypes >= 0 && (numMediaTypes == 0 || whichMediaTypes != nullptr), paramErr);
  NextInteresting next(record, flags, time, rate);
  for (const auto& track : record.tracks) {
    if (track->enabled && track->media && OfTypes(*track, numMediaTypes, whichMediaTypes)) next.consider(*track);
  }
  next.give(interestingTime, interestingDuration);
}

// The track's own, enabled or not, in its movie's time.
void GetTrackNextInterestingTime(Track track, short flags, TimeValue time, Fixed rate, TimeValue* interestingTime,
                                 TimeValue* interestingDuration) {
  const TrackRecord& record = TrackOf(track);
  NextInteresting next(*record.movie, flags, time, rate);
  if (record.media) next.consider(record);
  next.give(interestingTime, interestingDuration);
}

}  // namespace qtimpl
