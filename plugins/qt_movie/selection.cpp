// A movie's selection, in seconds or in its time scale's units, the edits made with it,
// and the changed mark.
#include "movie_values.h"
#include "qt_movie_functions.h"

namespace {

enum class Part { Start, Length };

struct Selection {
  TimeValue start = 0;
  TimeValue length = 0;

  TimeValue& operator[](Part part) { return part == Part::Start ? start : length; }
};

Selection SelectionOf(Movie movie) {
  Selection selection;
  GetMovieSelection(movie, &selection.start, &selection.length);
  return selection;
}

template <Part P>
int32_t FramesOf(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? SelectionOf(movie)[P] : 0;
}

template <Part P>
double SecondsOfPart(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return 0.0;
  Selection selection = SelectionOf(movie);
  return SecondsOf(selection[P], GetMovieTimeScale(movie));
}

// The other part of the selection is kept.
template <Part P>
void SetFrames(REALmovie object, int32_t value) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return;
  Selection selection = SelectionOf(movie);
  selection[P] = value;
  SetMovieSelection(movie, selection.start, selection.length);
}

template <Part P>
void SetSeconds(REALmovie object, double seconds) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return;
  Selection selection = SelectionOf(movie);
  selection[P] = TimeValueOfSeconds(seconds, GetMovieTimeScale(movie));
  SetMovieSelection(movie, selection.start, selection.length);
}

}  // namespace

double SelectionStartSeconds(REALmovie movie) { return SecondsOfPart<Part::Start>(movie); }
void SetSelectionStartSeconds(REALmovie movie, double start) { SetSeconds<Part::Start>(movie, start); }
double SelectionLengthSeconds(REALmovie movie) { return SecondsOfPart<Part::Length>(movie); }
void SetSelectionLengthSeconds(REALmovie movie, double length) { SetSeconds<Part::Length>(movie, length); }
int32_t SelectionStartFrames(REALmovie movie) { return FramesOf<Part::Start>(movie); }
void SetSelectionStartFrames(REALmovie movie, int32_t start) { SetFrames<Part::Start>(movie, start); }
int32_t SelectionLengthFrames(REALmovie movie) { return FramesOf<Part::Length>(movie); }
void SetSelectionLengthFrames(REALmovie movie, int32_t length) { SetFrames<Part::Length>(movie, length); }

int32_t DeleteSelection(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  if (movie == nullptr) return -1;
  ClearMovieSelection(movie);
  return GetMoviesError();
}

int32_t AddSelectionOf(REALmovie object, REALmovie sourceObject) {
  if (sourceObject == nullptr) return -1;
  const Movie movie = QuickTimeMovieOf(object);
  const Movie source = QuickTimeMovieOf(sourceObject);
  if (movie == nullptr || source == nullptr) return -1;
  AddMovieSelection(movie, source);
  return GetMoviesError();
}

RBBoolean HasChanged(REALmovie movie) { return MovieValue<HasMovieChanged, RBBoolean{false}>(movie); }
void ClearChanged(REALmovie movie) { OnMovie<ClearMovieChanged>(movie); }
