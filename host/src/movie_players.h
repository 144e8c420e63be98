// Movie players: a MoviePlayer shows one movie, a Movie object it holds a reference to,
// with QuickTime's standard movie controller, made for the movie when the player is given
// it and disposed of when the movie goes. "getMoviePlayerController" gives the controller
// out; a player without a movie has none.
#pragma once

#include "state.h"

namespace rbhost {

struct MoviePlayerFields {
  REALobject movie;  // one reference, or null
  void* controller;  // the QuickTime movie controller, or null
};

void ReleaseMoviePlayer(HostState& host, REALobject player);
// The player takes the movie object (null: none) in place of the one it had.
void SetPlayerMovie(HostState& host, REALobject player, REALobject movie);
MoviePlayerFields& PlayerFields(HostState& host, REALobject player);  // throws HostError for no player

}  // namespace rbhost
