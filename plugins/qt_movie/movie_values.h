// The shapes most movie methods share: a QuickTime call on the movie inside the host's
// movie object, which a movie object without a movie answers with its failure value.
#pragma once

#include <qt/helpers.h>

// What Get reads from the movie, or `failure`.
template <const auto& Get, auto failure>
decltype(failure) MovieValue(REALmovie object) {
  const Movie movie = QuickTimeMovieOf(object);
  return movie != nullptr ? static_cast<decltype(failure)>(Get(movie)) : failure;
}

// Set given the value, converted to what it takes (volumes keep their low 16 bits).
template <const auto& Set, typename Value>
void SetMovieValue(REALmovie object, Value value) {
  if (const Movie movie = QuickTimeMovieOf(object)) Set(movie, value);
}

template <const auto& Operation>
void OnMovie(REALmovie object) {
  if (const Movie movie = QuickTimeMovieOf(object)) Operation(movie);
}
