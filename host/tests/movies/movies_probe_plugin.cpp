// A plug-in made for the host's movie tests: it hands QuickTime movies to movie
// objects and asks for them back, and for movie players' controllers, through the
// entries, as the QuickTime plug-ins do.
#include <rb/records.h>

namespace {

void SetMovieMovieProbe(REALmovie object, int32_t movie) {
  REALSetMovieMovie(object, reinterpret_cast<void*>(static_cast<intptr_t>(movie)));
}

int32_t GetMovieMovieProbe(REALmovie object) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(getMovieMovie(object)));
}

int32_t GetMoviePlayerControllerProbe(REALobject player) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(getMoviePlayerController(player)));
}

REALmethodDefinition gMethods[] = {
    Method(SetMovieMovieProbe, "SetMovieMovieProbe(m as Object, movie as integer)"),
    Method(GetMovieMovieProbe, "GetMovieMovieProbe(m as Object) as integer"),
    Method(GetMoviePlayerControllerProbe, "GetMoviePlayerControllerProbe(p as Object) as integer"),
};

}  // namespace

void PluginEntry() { RegisterMethods(gMethods); }
