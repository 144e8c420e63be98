// A movie's tracks.
#include <qt/helpers.h>

#include "qt_movie_functions.h"

int32_t TrackCount(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? GetMovieTrackCount(movie) : -1;
}
