// MoviePlayer: the movie it shows, playing and stopping it through its controller, its
// position in seconds and whether its controller lets the movie be edited. A player without
// a controller (no movie) plays nothing, is at 0 and cannot edit.
#include <qt/QuickTime.h>

#include "native_members.h"
#include "operators.h"
#include "script_error.h"

namespace rbscript {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

namespace {

MovieController ControllerOf(const Host& host, const ObjectRef& self) {
  return static_cast<MovieController>(host.moviePlayerController(self));
}

Movie MovieOf(const Host& host, const ObjectRef& self) {
  const MovieController controller = ControllerOf(host, self);
  return controller != nullptr ? MCGetIndMovie(controller, 0) : nullptr;
}

Value GetMovie(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.moviePlayerMovie(self)); }
void SetMovie(Host& host, const ObjectRef& self, const NativeArgs&, const Value& value) {
  const ObjectRef movie = value.kind() == Value::Kind::Object ? value.object() : ObjectRef();
  if (!value.isNil() && !host.isA(movie, "Movie")) throw ScriptError("Movie needs a Movie, got " + value.describe());
  host.setMoviePlayerMovie(self, movie);
}

// The controller plays the movie at its preferred rate, and stops it, as its own actions.
Value PlayAtRate(Host& host, const ObjectRef& self, bool play) {
  const MovieController controller = ControllerOf(host, self);
  if (controller == nullptr) return Value();
  const Fixed rate = play ? GetMoviePreferredRate(MCGetIndMovie(controller, 0)) : 0;
  MCDoAction(controller, mcActionPlay, reinterpret_cast<void*>(static_cast<intptr_t>(rate)));
  return Value();
}
Value Play(Host& host, const ObjectRef& self, const NativeArgs&) { return PlayAtRate(host, self, true); }
Value Stop(Host& host, const ObjectRef& self, const NativeArgs&) { return PlayAtRate(host, self, false); }

Value GetPosition(Host& host, const ObjectRef& self, const NativeArgs&) {
  const Movie movie = MovieOf(host, self);
  const TimeScale scale = movie != nullptr ? GetMovieTimeScale(movie) : 0;
  return Value(scale > 0 ? static_cast<double>(GetMovieTime(movie, nullptr)) / scale : 0.0);
}
void SetPosition(Host& host, const ObjectRef& self, const NativeArgs&, const Value& value) {
  const double seconds = Convert(host, value, {rbhost::TypeKind::Double, "Double"}).number();
  const Movie movie = MovieOf(host, self);
  if (movie != nullptr) SetMovieTimeValue(movie, static_cast<TimeValue>(seconds * GetMovieTimeScale(movie)));
}

Value GetEditing(Host& host, const ObjectRef& self, const NativeArgs&) {
  const MovieController controller = ControllerOf(host, self);
  return Value(controller != nullptr && MCIsEditingEnabled(controller) == 1);
}
void SetEditing(Host& host, const ObjectRef& self, const NativeArgs&, const Value& value) {
  const bool editing = BooleanArgument(value, "EditingEnabled");
  if (const MovieController controller = ControllerOf(host, self)) MCEnableEditing(controller, editing ? 1 : 0);
}

const NativeMember kMembers[] = {
    {"Movie", 0, GetMovie, SetMovie},
    {"Play", 0, Play, nullptr},
    {"Stop", 0, Stop, nullptr},
    {"Position", 0, GetPosition, SetPosition},
    {"EditingEnabled", 0, GetEditing, SetEditing},
};

}  // namespace

const NativeClass kMoviePlayerClass{rbhost::BuiltIn::MoviePlayer, kMembers, std::size(kMembers), nullptr, 0};

}  // namespace rbscript
