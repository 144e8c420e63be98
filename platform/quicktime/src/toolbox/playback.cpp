// Playing a movie: its time, its rate, starting and stopping it, going to either end of
// its active segment, whether it is done, and the active segment itself.
#include "toolbox/playback.h"

#include <algorithm>

#include "library.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

// The movie's time from `now` on, held within its active segment.
void SetTime(MovieRecord& movie, int64_t time, DWORD now) {
  const PlayBounds bounds = BoundsOf(movie);
  AnchorAt(movie, static_cast<int32_t>(std::clamp(time, bounds.start, bounds.end)), now);
}

void SetRate(MovieRecord& movie, Fixed rate) {
  const DWORD now = TicksNow();
  Anchor(movie, now);
  NoteRateChange(movie, movie.playback.rate, rate);
  movie.playback.rate = rate;
  if (rate != 0) movie.playback.backward = rate < 0;
}

}  // namespace

TimeValue GetMovieTime(Movie movie, TimeRecord* currentTime) {
  MovieRecord& record = MovieOf(movie);
  const TimeValue time = TimeAt(record, TicksNow());
  if (currentTime != nullptr) {
    const int64_t wideTime = time;
    currentTime->value.lo = static_cast<UInt32>(wideTime);
    currentTime->value.hi = static_cast<SInt32>(wideTime >> 32);
    currentTime->scale = record.timeScale;
    currentTime->base = nullptr;
  }
  return time;
}

void SetMovieTimeValue(Movie movie, TimeValue time) {
  MovieRecord& record = MovieOf(movie);
  const DWORD now = TicksNow();
  Anchor(record, now);
  SetTime(record, time, now);
}

Fixed GetMovieRate(Movie movie) {
  MovieRecord& record = MovieOf(movie);
  TimeAt(record, TicksNow());
  return record.playback.rate;
}

void SetMovieRate(Movie movie, Fixed rate) { SetRate(MovieOf(movie), rate); }

// From the current time at the preferred rate; the movie becomes active.
void StartMovie(Movie movie) {
  MovieRecord& record = MovieOf(movie);
  record.active = true;
  SetRate(record, record.preferredRate);
}

void StopMovie(Movie movie) { SetRate(MovieOf(movie), 0); }

void GoToBeginningOfMovie(Movie movie) {
  MovieRecord& record = MovieOf(movie);
  const DWORD now = TicksNow();
  Anchor(record, now);
  SetTime(record, BoundsOf(record).start, now);
}

void GoToEndOfMovie(Movie movie) {
  MovieRecord& record = MovieOf(movie);
  const DWORD now = TicksNow();
  Anchor(record, now);
  SetTime(record, BoundsOf(record).end, now);
}

// At the end of the active segment, or at its start for a movie that last played backward.
Boolean IsMovieDone(Movie movie) {
  MovieRecord& record = MovieOf(movie);
  const TimeValue time = TimeAt(record, TicksNow());
  const PlayBounds bounds = BoundsOf(record);
  return (record.playback.backward ? time <= bounds.start : time >= bounds.end) ? 1 : 0;
}

// -1 and -1 while the whole movie is active.
void GetMovieActiveSegment(Movie movie, TimeValue* start, TimeValue* duration) {
  const Playback& playback = MovieOf(movie).playback;
  if (start != nullptr) *start = playback.segmentStart;
  if (duration != nullptr) *duration = playback.segmentDuration;
}

// A start of -1 makes the whole movie active again. The movie's time is kept within the
// new segment.
void SetMovieActiveSegment(Movie movie, TimeValue start, TimeValue duration) {
  MovieRecord& record = MovieOf(movie);
  Check(start >= -1, invalidTime);
  Check(start == -1 || duration >= 0, invalidDuration);
  const DWORD now = TicksNow();
  Anchor(record, now);
  record.playback.segmentStart = start;
  record.playback.segmentDuration = start == -1 ? -1 : duration;
  SetTime(record, record.currentTime, now);
}

}  // namespace qtimpl
