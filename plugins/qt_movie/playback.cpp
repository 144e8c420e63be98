// Playing a movie: its active segment, rates, volumes, play hints, activity, starting,
// stopping and going to either end.
#include <qt/helpers.h>

#include "qt_movie_functions.h"

namespace {

// Only the one hint changes: it is both the flags and the mask.
template <long Hint>
void SetHint(REALmovie object, RBBoolean on) {
  if (const Movie movie = QuickTimeMovieOf(object)) SetMoviePlayHints(movie, on ? Hint : 0, Hint);
}

template <const auto& Operation>
void OnMovie(REALmovie object) {
  if (const Movie movie = QuickTimeMovieOf(object)) Operation(movie);
}

}  // namespace

void SetActiveSegmentFrames(REALmovie object, int32_t start, int32_t duration) {
  if (const Movie movie = QuickTimeMovieOf(object)) SetMovieActiveSegment(movie, start, duration);
}

void GetActiveSegmentFrames(REALmovie object, int32_t* start, int32_t* duration) {
  *start = 0;
  *duration = 0;
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return;
  TimeValue segmentStart = 0;
  TimeValue segmentDuration = 0;
  GetMovieActiveSegment(movie, &segmentStart, &segmentDuration);
  *start = segmentStart;
  *duration = segmentDuration;
}

void SetActiveSegmentSeconds(REALmovie object, double start, double duration) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return;
  const TimeScale scale = GetMovieTimeScale(movie);
  SetMovieActiveSegment(movie, TimeValueOfSeconds(start, scale), TimeValueOfSeconds(duration, scale));
}

void GetActiveSegmentSeconds(REALmovie object, double* start, double* duration) {
  *start = 0.0;
  *duration = 0.0;
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return;
  const TimeScale scale = GetMovieTimeScale(movie);
  TimeValue segmentStart = 0;
  TimeValue segmentDuration = 0;
  GetMovieActiveSegment(movie, &segmentStart, &segmentDuration);
  *start = SecondsOf(segmentStart, scale);
  *duration = SecondsOf(segmentDuration, scale);
}

int32_t Rate(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? GetMovieRate(movie) : -1;
}

void SetRate(REALmovie object, int32_t rate) {
  if (const Movie movie = QuickTimeMovieOf(object)) SetMovieRate(movie, rate);
}

int32_t PreferredRate(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? GetMoviePreferredRate(movie) : -1;
}

void SetPreferredRate(REALmovie object, int32_t rate) {
  if (const Movie movie = QuickTimeMovieOf(object)) SetMoviePreferredRate(movie, rate);
}

// Volumes are 16 bits: read sign-extended, set from the low 16 bits.
int32_t Volume(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? GetMovieVolume(movie) : 0;
}

void SetVolume(REALmovie object, int32_t volume) {
  if (const Movie movie = QuickTimeMovieOf(object)) SetMovieVolume(movie, static_cast<short>(volume));
}

int32_t PreferredVolume(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? GetMoviePreferredVolume(movie) : 0;
}

void SetPreferredVolume(REALmovie object, int32_t volume) {
  if (const Movie movie = QuickTimeMovieOf(object)) SetMoviePreferredVolume(movie, static_cast<short>(volume));
}

void SetHighQuality(REALmovie movie, RBBoolean on) { SetHint<hintsHighQuality>(movie, on); }
void SetSingleField(REALmovie movie, RBBoolean on) { SetHint<hintsSingleField>(movie, on); }
void SetDeinterlaceFields(REALmovie movie, RBBoolean on) { SetHint<hintsDeinterlaceFields>(movie, on); }
void SetAllowBlacklining(REALmovie movie, RBBoolean on) { SetHint<hintsAllowBlacklining>(movie, on); }
void SetAllowInterlace(REALmovie movie, RBBoolean on) { SetHint<hintsAllowInterlace>(movie, on); }
void SetPlayingEveryFrame(REALmovie movie, RBBoolean on) { SetHint<hintsPlayingEveryFrame>(movie, on); }

RBBoolean Active(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr && GetMovieActive(movie) != 0;
}

void SetActive(REALmovie object, RBBoolean active) {
  if (const Movie movie = QuickTimeMovieOf(object)) SetMovieActive(movie, active != 0);
}

void Play(REALmovie movie) { OnMovie<StartMovie>(movie); }
void Stop(REALmovie movie) { OnMovie<StopMovie>(movie); }
void GoToBeginning(REALmovie movie) { OnMovie<GoToBeginningOfMovie>(movie); }
void GoToEnd(REALmovie movie) { OnMovie<GoToEndOfMovie>(movie); }

RBBoolean IsDone(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr && IsMovieDone(movie) != 0;
}
