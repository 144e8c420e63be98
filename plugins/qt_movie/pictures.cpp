// A movie's pictures: its poster, and the picture it shows at a time, as host pictures.
#include <qt/helpers.h>

#include "qt_movie_functions.h"

REALpicture PosterPicture(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? PictureFromQuickTimePicture(GetMoviePosterPict(movie), true) : nullptr;
}

REALpicture PictureAtSeconds(REALmovie object, double position) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return nullptr;
  const TimeValue time = TimeValueOfSeconds(position, GetMovieTimeScale(movie));
  return PictureFromQuickTimePicture(GetMoviePict(movie, time), true);
}

REALpicture PictureAtFrames(REALmovie object, double position) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return nullptr;
  return PictureFromQuickTimePicture(GetMoviePict(movie, TruncatedToInt32(position)), true);
}
