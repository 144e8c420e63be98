// Where a movie's tracks appear: each visual track's width and height under its matrix and
// the movie's, the movie box around the enabled ones, and the movie matrix that moves and
// scales the box to another.
#pragma once

#include <qt/types.h>

#include "toolbox/model.h"

namespace qtimpl {

// A rectangle of the movie's coordinates, not yet rounded to QuickDraw's.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

// Whether the track is one the movie shows: enabled, of visual media, with a size.
bool ShowsPictures(const TrackRecord& track);
// The track's box under its own matrix and then `movieMatrix`.
Box TrackBox(const TrackRecord& track, const Matrix& movieMatrix);
// The box around the tracks the movie shows, under its matrix (or none: its natural bounds).
Box MovieBox(const MovieRecord& movie, bool natural = false);
// QuickDraw's rectangle of a box: its edges rounded.
Rect RectOf(const Box& box);
// Changes the movie's matrix so that its box becomes `box`.
void MoveMovieBox(MovieRecord& movie, const Rect& box);

}  // namespace qtimpl
