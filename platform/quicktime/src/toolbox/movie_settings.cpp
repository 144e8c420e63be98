// What a movie keeps besides its time: the poster time, the preferred rate and volume
// (stored in the movie, so changing them marks it changed), the volume it plays at, its
// play hints, the changed mark and how far it is loaded.
#include "seam_parts.h"

#include "library.h"
#include "toolbox/model.h"

namespace qtimpl {

namespace {

// A value stored in the movie: a new one marks the movie changed.
template <typename T>
void Store(MovieRecord& movie, T& field, T value) {
  if (field == value) return;
  field = value;
  movie.changed = true;
}

}  // namespace

TimeValue GetMoviePosterTime(Movie movie) { return MovieOf(movie).posterTime; }

void SetMoviePosterTime(Movie movie, TimeValue time) {
  MovieRecord& record = MovieOf(movie);
  Check(time >= 0, invalidTime);
  Store<int32_t>(record, record.posterTime, time);
}

Fixed GetMoviePreferredRate(Movie movie) { return MovieOf(movie).preferredRate; }

void SetMoviePreferredRate(Movie movie, Fixed rate) {
  MovieRecord& record = MovieOf(movie);
  Store<int32_t>(record, record.preferredRate, rate);
}

short GetMovieVolume(Movie movie) { return MovieOf(movie).playback.volume; }

void SetMovieVolume(Movie movie, short volume) { MovieOf(movie).playback.volume = volume; }

short GetMoviePreferredVolume(Movie movie) { return MovieOf(movie).preferredVolume; }

void SetMoviePreferredVolume(Movie movie, short volume) {
  MovieRecord& record = MovieOf(movie);
  Store<int16_t>(record, record.preferredVolume, volume);
}

// Only the hints the mask names change.
void SetMoviePlayHints(Movie movie, long flags, long mask) {
  Playback& playback = MovieOf(movie).playback;
  playback.hints = (playback.hints & ~mask) | (flags & mask);
}

Boolean HasMovieChanged(Movie movie) { return MovieOf(movie).changed ? 1 : 0; }

void ClearMovieChanged(Movie movie) { MovieOf(movie).changed = false; }

// Every movie is read whole when it is made: nothing is loaded later, from anywhere.
long GetMovieLoadState(Movie movie) {
  MovieOf(movie);
  return kMovieLoadStateComplete;
}

}  // namespace qtimpl

namespace qtseam {

long moviePlayHints(Movie movie) {
  try {
    return qtimpl::MovieOf(movie).playback.hints;
  } catch (const qtimpl::Failure&) {
    return 0;
  }
}

}  // namespace qtseam
