// Movies: a Movie (or EditableMovie) owns one QuickTime movie, handed to it with
// "REALSetMovieMovie", and disposes of it through QuickTime when its last reference goes.
// "getMovieMovie" gives it out without giving it up. "REALenterMovies" enters QuickTime's
// movie toolbox for the plug-in that asks; like an application, the host stays in it for
// the life of the process.
#pragma once

#include "state.h"

namespace rbhost {

struct MovieFields {
  void* movie;  // the QuickTime movie, or null
};

void ReleaseMovie(HostState& host, REALobject movie);
// The QuickTime movie a movie object owns, null for none (or no movie object).
void* MovieOfObject(HostState& host, REALobject movie);

}  // namespace rbhost
