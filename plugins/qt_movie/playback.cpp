// Playing a movie: its active segment, rates, volumes, play hints, activity, starting,
// stopping and going to either end.
#include "movie_values.h"
#include "qt_movie_functions.h"

namespace {

// Only the one hint changes: it is both the flags and the mask.
template <long Hint>
void SetHint(REALmovie object, RBBoolean on) {
  if (const Movie movie = QuickTimeMovieOf(object)) SetMoviePlayHints(movie, on ? Hint : 0, Hint);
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

int32_t Rate(REALmovie movie) { return MovieValue<GetMovieRate, -1>(movie); }
void SetRate(REALmovie movie, int32_t rate) { SetMovieValue<SetMovieRate>(movie, rate); }
int32_t PreferredRate(REALmovie movie) { return MovieValue<GetMoviePreferredRate, -1>(movie); }
void SetPreferredRate(REALmovie movie, int32_t rate) { SetMovieValue<SetMoviePreferredRate>(movie, rate); }

// Volumes are 16 bits: read sign-extended, set from the low 16 bits.
int32_t Volume(REALmovie movie) { return MovieValue<GetMovieVolume, 0>(movie); }
void SetVolume(REALmovie movie, int32_t volume) { SetMovieValue<SetMovieVolume>(movie, static_cast<short>(volume)); }
int32_t PreferredVolume(REALmovie movie) { return MovieValue<GetMoviePreferredVolume, 0>(movie); }
void SetPreferredVolume(REALmovie movie, int32_t volume) {
  SetMovieValue<SetMoviePreferredVolume>(movie, static_cast<short>(volume));
}

void SetHighQuality(REALmovie movie, RBBoolean on) { SetHint<hintsHighQuality>(movie, on); }
void SetSingleField(REALmovie movie, RBBoolean on) { SetHint<hintsSingleField>(movie, on); }
void SetDeinterlaceFields(REALmovie movie, RBBoolean on) { SetHint<hintsDeinterlaceFields>(movie, on); }
void SetAllowBlacklining(REALmovie movie, RBBoolean on) { SetHint<hintsAllowBlacklining>(movie, on); }
void SetAllowInterlace(REALmovie movie, RBBoolean on) { SetHint<hintsAllowInterlace>(movie, on); }
void SetPlayingEveryFrame(REALmovie movie, RBBoolean on) { SetHint<hintsPlayingEveryFrame>(movie, on); }

RBBoolean Active(REALmovie movie) { return MovieValue<GetMovieActive, RBBoolean{false}>(movie); }
void SetActive(REALmovie movie, RBBoolean active) { SetMovieValue<SetMovieActive>(movie, active != 0); }

void Play(REALmovie movie) { OnMovie<StartMovie>(movie); }
void Stop(REALmovie movie) { OnMovie<StopMovie>(movie); }
void GoToBeginning(REALmovie movie) { OnMovie<GoToBeginningOfMovie>(movie); }
void GoToEnd(REALmovie movie) { OnMovie<GoToEndOfMovie>(movie); }

RBBoolean IsDone(REALmovie movie) { return MovieValue<IsMovieDone, RBBoolean{false}>(movie); }
