// A movie's times: its time scale, duration, current and poster times, its load state,
// the next frame of its video, and loading stretches of it into memory.
#include "movie_values.h"
#include "qt_movie_functions.h"

namespace {

constexpr OSType kVideo = FOUR_CHAR_CODE("vide");

// Steps to the next frame of video, the frame at the time itself counting when it is 0.
RBBoolean NextVideoTime(REALmovie object, int32_t* time, int32_t* duration, Fixed rate) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return false;
  const short flags = nextTimeStep | (*time == 0 ? nextTimeEdgeOK : 0);
  const OSType types[] = {kVideo};
  // QuickTime writes both, or leaves them as they were when it fails.
  TimeValue interesting = *time;
  TimeValue interestingDuration = *duration;
  GetMovieNextInterestingTime(movie, flags, 1, types, *time, rate, &interesting, &interestingDuration);
  *time = interesting;
  *duration = interestingDuration;
  return true;
}

}  // namespace

int32_t LoadState(REALmovie movie) { return MovieValue<GetMovieLoadState, -1>(movie); }
int32_t TimeScaleOf(REALmovie movie) { return MovieValue<GetMovieTimeScale, 0>(movie); }

double DurationSeconds(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return -1.0;
  const TimeScale scale = GetMovieTimeScale(movie);
  return SecondsOf(GetMovieDuration(movie), scale);
}

double DurationFrames(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? GetMovieDuration(movie) : -1.0;
}

int32_t CurrentTime(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? GetMovieTime(movie, nullptr) : -1;
}

void SetCurrentTime(REALmovie movie, int32_t time) { SetMovieValue<SetMovieTimeValue>(movie, time); }

int32_t PosterTime(REALmovie movie) { return MovieValue<GetMoviePosterTime, -1>(movie); }
void SetPosterTime(REALmovie movie, int32_t time) { SetMovieValue<SetMoviePosterTime>(movie, time); }

// True whatever QuickTime found: a time of -1 says there is no next frame.
RBBoolean NextInterestingVideoTime(REALmovie movie, int32_t* time, int32_t* duration) {
  return NextVideoTime(movie, time, duration, 0);
}

RBBoolean NextInterestingVideoTimeAtRate(REALmovie movie, int32_t* time, int32_t* duration, double rate) {
  return NextVideoTime(movie, time, duration, TruncatedToInt32(rate * 0x10000));
}

int32_t LoadIntoRamFrames(REALmovie object, double start, double duration, int32_t flags) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return -1;
  return LoadMovieIntoRam(movie, TruncatedToInt32(start), TruncatedToInt32(duration), flags);
}

int32_t LoadIntoRamSeconds(REALmovie object, double start, double duration, int32_t flags) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return -1;
  const TimeScale scale = GetMovieTimeScale(movie);
  return LoadMovieIntoRam(movie, TimeValueOfSeconds(start, scale), TimeValueOfSeconds(duration, scale), flags);
}
