/*
 * Ties QuickTime movies to the host's movie objects, each of which owns the movie it holds and
 * disposes of it when another replaces it or the object is released.
 */
#include "movies.h"

#include <qt/QuickTime.h>

#include "entry.h"

namespace rbhost {

namespace {

static_assert(sizeof(MovieFields) <= sizeof(ObjectHeader) - kBuiltInFieldsOffset, "movie fields fit the header");

// Answers null for an object that is not alive or not a movie, which the callers turn into nil or
// no action.
MovieFields* FieldsOfMovie(HostState& host, REALobject movie) {
  if (!host.isLive(movie) || host.classOf(movie).builtIn != BuiltIn::Movie) return nullptr;
  return host.builtInFields<MovieFields>(movie);
}

// QuickTime's answer: 1 when its movie toolbox is there for the plug-in, else 0.
int32_t REALenterMovies(HostState&) { return EnterMovies() == noErr ? 1 : 0; }

void* GetMovieMovie(HostState& host, REALmovie movie) { return MovieOfObject(host, movie); }

// The object takes the movie over; one it owned before is disposed of.
void REALSetMovieMovie(HostState& host, REALmovie object, void* movie) {
  MovieFields* fields = FieldsOfMovie(host, object);
  // Setting the movie it already holds must do nothing, or the object would dispose of it and keep
  // the dead pointer.
  if (fields == nullptr || fields->movie == movie) return;
  if (fields->movie != nullptr) DisposeMovie(static_cast<Movie>(fields->movie));
  fields->movie = movie;
}

}  // namespace

// Does no check of its own, so the caller must pass a movie object.
void ReleaseMovie(HostState& host, REALobject movie) {
  MovieFields* fields = host.builtInFields<MovieFields>(movie);
  if (fields->movie != nullptr) DisposeMovie(static_cast<Movie>(fields->movie));
  fields->movie = nullptr;
}

void* MovieOfObject(HostState& host, REALobject movie) {
  MovieFields* fields = FieldsOfMovie(host, movie);
  return fields != nullptr ? fields->movie : nullptr;
}

void* Host::quickTimeMovie(const ObjectRef& movie) const { return MovieOfObject(*state_, movie.get()); }

// REALSetMovieMovie answers nothing, so Entry leaves it out of fault sweeps without being told.
EntryTable MovieEntries() {
  static const EntryAddress kEntries[] = {
      Entry<&REALenterMovies>("REALenterMovies"),
      Entry<&GetMovieMovie>("getMovieMovie", Sweep::NotAPoint),
      Entry<&REALSetMovieMovie>("REALSetMovieMovie"),
  };
  return Entries(kEntries);
}

}  // namespace rbhost
