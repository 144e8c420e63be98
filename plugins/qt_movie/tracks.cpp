// A movie's tracks, as QTTrackKZV objects that keep the movie alive, and its chapter track.
#include <qt/helpers.h>

#include "qt_movie_functions.h"
#include "track_objects.h"

int32_t TrackCount(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? GetMovieTrackCount(movie) : -1;
}

REALobject TrackAtIndex(REALmovie object, int32_t index) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? NewTrackObject(GetMovieIndTrack(movie, index), object) : nullptr;
}

REALobject TrackWithID(REALmovie object, int32_t id) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? NewTrackObject(GetMovieTrack(movie, id), object) : nullptr;
}

REALobject MovieChapterTrack(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? NewChapterTrackObject(ChapterTrackOfMovie(movie), object) : nullptr;
}

RBBoolean MovieHasChapterTrack(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr && ChapterTrackOfMovie(movie) != nullptr;
}
