// Movie: what QuickTime says of the movie the object owns -- its duration in seconds,
// its time scale and its tracks. A movie object without a movie answers 0.
#include <qt/QuickTime.h>

#include "native_members.h"

namespace rbscript {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

namespace {

Movie MovieOf(const Host& host, const ObjectRef& self) { return static_cast<Movie>(host.quickTimeMovie(self)); }

Value Duration(Host& host, const ObjectRef& self, const NativeArgs&) {
  const Movie movie = MovieOf(host, self);
  const TimeScale scale = movie != nullptr ? GetMovieTimeScale(movie) : 0;
  return Value(scale > 0 ? static_cast<double>(GetMovieDuration(movie)) / scale : 0.0);
}

Value TimeScaleOf(Host& host, const ObjectRef& self, const NativeArgs&) {
  const Movie movie = MovieOf(host, self);
  return Value(static_cast<int32_t>(movie != nullptr ? GetMovieTimeScale(movie) : 0));
}

Value TrackCount(Host& host, const ObjectRef& self, const NativeArgs&) {
  const Movie movie = MovieOf(host, self);
  return Value(static_cast<int32_t>(movie != nullptr ? GetMovieTrackCount(movie) : 0));
}

const NativeMember kMembers[] = {
    {"Duration", 0, Duration, nullptr},
    {"TimeScale", 0, TimeScaleOf, nullptr},
    {"TrackCount", 0, TrackCount, nullptr},
};

}  // namespace

const NativeClass kMovieClass{rbhost::BuiltIn::Movie, kMembers, std::size(kMembers), nullptr, 0};

}  // namespace rbscript
