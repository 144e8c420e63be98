#include "movie_players.h"

#include <qt/QuickTime.h>

#include "entry.h"
#include "movies.h"

namespace rbhost {

namespace {

static_assert(sizeof(MoviePlayerFields) <= sizeof(ObjectHeader) - kBuiltInFieldsOffset,
              "movie player fields fit the header");

// Where the controller puts the movie, with its control bar below.
constexpr Rect kPlayerBounds = {0, 0, 240, 320};

MoviePlayerFields* FieldsOfPlayer(HostState& host, REALobject player) {
  if (!host.isLive(player) || host.classOf(player).builtIn != BuiltIn::MoviePlayer) return nullptr;
  return host.builtInFields<MoviePlayerFields>(player);
}

void* GetMoviePlayerController(HostState& host, REALobject player) {
  const MoviePlayerFields* fields = FieldsOfPlayer(host, player);
  return fields != nullptr ? fields->controller : nullptr;
}

void DropMovie(HostState& host, MoviePlayerFields& fields) {
  if (fields.controller != nullptr) DisposeMovieController(static_cast<MovieController>(fields.controller));
  fields.controller = nullptr;
  REALobject movie = fields.movie;
  fields.movie = nullptr;
  if (movie != nullptr && !host.closing) host.unlock(movie);
}

}  // namespace

MoviePlayerFields& PlayerFields(HostState& host, REALobject player) {
  MoviePlayerFields* fields = FieldsOfPlayer(host, player);
  if (fields == nullptr) throw HostError("not a movie player");
  return *fields;
}

// A movie object without a QuickTime movie gets no controller, nor does one QuickTime
// cannot make a controller for.
void SetPlayerMovie(HostState& host, REALobject player, REALobject movie) {
  MoviePlayerFields& fields = PlayerFields(host, player);
  if (movie == fields.movie) return;
  if (movie != nullptr && (!host.isLive(movie) || host.classOf(movie).builtIn != BuiltIn::Movie)) {
    throw HostError("a movie player shows a movie");
  }
  DropMovie(host, fields);
  if (movie == nullptr) return;
  host.lock(movie);
  fields.movie = movie;
  if (void* quickTimeMovie = MovieOfObject(host, movie)) {
    fields.controller = NewMovieController(static_cast<Movie>(quickTimeMovie), &kPlayerBounds, mcTopLeftMovie);
  }
}

void ReleaseMoviePlayer(HostState& host, REALobject player) {
  DropMovie(host, *host.builtInFields<MoviePlayerFields>(player));
}

void Host::setMoviePlayerMovie(const ObjectRef& player, const ObjectRef& movie) {
  SetPlayerMovie(*state_, player.get(), movie.get());
}

ObjectRef Host::moviePlayerMovie(const ObjectRef& player) const {
  return ObjectRef::retain(PlayerFields(*state_, player.get()).movie);
}

void* Host::moviePlayerController(const ObjectRef& player) const {
  return PlayerFields(*state_, player.get()).controller;
}

EntryTable MoviePlayerEntries() {
  static const EntryAddress kEntries[] = {
      Entry<&GetMoviePlayerController>("getMoviePlayerController", Sweep::NotAPoint),
  };
  return Entries(kEntries);
}

}  // namespace rbhost
