// Movies: making and disposing of them, their times, their tracks by index, ID and type,
// their user data, and idle time.
#include "seam_parts.h"

#include "images/movie_drawing.h"
#include "library.h"
#include "toolbox/media_types.h"
#include "toolbox/model.h"
#include "toolbox/toolbox.h"

namespace qtimpl {

namespace {

int32_t Clamp32(int64_t value) {
  return value > 0x7FFFFFFF ? 0x7FFFFFFF : value < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<int32_t>(value);
}

bool Matches(const TrackRecord& track, OSType code, long flags) {
  if ((flags & movieTrackEnabledOnly) != 0 && !track.enabled) return false;
  const OSType type = track.media ? track.media->type : 0;
  if ((flags & movieTrackMediaType) != 0 && type != code) return false;
  if ((flags & movieTrackCharacteristic) != 0 && !HasCharacteristic(type, code)) return false;
  return true;
}

}  // namespace

Movie NewMovie(long flags) {
  RequireMoviesEntered();
  auto movie = std::make_unique<MovieRecord>();
  movie->active = (flags & newMovieActive) != 0;
  return Register(std::move(movie));
}

void DisposeMovie(Movie movie) { Unregister(movie); }

TimeScale GetMovieTimeScale(Movie movie) { return MovieOf(movie).timeScale; }

TimeValue GetMovieDuration(Movie movie) { return Clamp32(MovieOf(movie).duration()); }

long GetMovieTrackCount(Movie movie) { return static_cast<long>(MovieOf(movie).tracks.size()); }

Track GetMovieIndTrack(Movie movie, long index) {
  MovieRecord& record = MovieOf(movie);
  Check(index >= 1 && index <= static_cast<long>(record.tracks.size()), badTrackIndex);
  return record.tracks[static_cast<size_t>(index - 1)]->reference;
}

// The index-th track that matches the media type or characteristic under the flags.
Track GetMovieIndTrackType(Movie movie, long index, OSType code, long flags) {
  MovieRecord& record = MovieOf(movie);
  Check(index >= 1, badTrackIndex);
  long seen = 0;
  for (const auto& track : record.tracks) {
    if (Matches(*track, code, flags) && ++seen == index) return track->reference;
  }
  return nullptr;
}

Track GetMovieTrack(Movie movie, long trackID) {
  for (const auto& track : MovieOf(movie).tracks) {
    if (static_cast<long>(track->id) == trackID) return track->reference;
  }
  Fail(trackIDNotFound);
}

UserData GetMovieUserData(Movie movie) { return MovieOf(movie).userData.reference; }

Boolean GetMovieActive(Movie movie) { return MovieOf(movie).active ? 1 : 0; }

void SetMovieActive(Movie movie, Boolean active) { MovieOf(movie).active = active != 0; }

// Idle time for one movie, or for every active movie when none is named: a playing movie
// moves on to the time its clock says, and stops at the end of its active segment; a
// movie draws its frame into its graphics world when it is not the one drawn there last;
// then the callbacks its rate made due are called. A callback may dispose of movies: each
// is looked up again before it is served.
void MoviesTask(Movie movie, long) {
  const DWORD now = TicksNow();
  const auto serve = [now](Movie each) {
    MovieRecord& record = MovieOf(each);
    TimeAt(record, now);
    ++record.tasks;
    DrawIfChanged(record);
    CallDueCallBacks(each);
  };
  if (movie != nullptr) {
    serve(movie);
    return;
  }
  for (Movie each : AllMovies()) {
    bool active = false;
    try {
      active = MovieOf(each).active;
    } catch (const Failure&) {
      continue;  // disposed of by an earlier movie's callback
    }
    if (active) serve(each);
  }
}

}  // namespace qtimpl

namespace qtseam {

long movieTrackCount(Movie movie) {
  try {
    return static_cast<long>(qtimpl::MovieOf(movie).tracks.size());
  } catch (const qtimpl::Failure&) {
    return -1;
  }
}

unsigned movieTasks(Movie movie) {
  try {
    return qtimpl::MovieOf(movie).tasks;
  } catch (const qtimpl::Failure&) {
    return 0;
  }
}

}  // namespace qtseam
