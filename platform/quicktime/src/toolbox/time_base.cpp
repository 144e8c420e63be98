// The time base of a movie on the tick clock: the movie's time moves on at its rate from
// where it was anchored, by the milliseconds GetTickCount counts, and is held at the
// bounds of the active segment, where the movie stops. Each movie has its own.
#include <algorithm>

#include "toolbox/model.h"
#include "toolbox/playback.h"

namespace qtimpl {

namespace {

// A 16.16 rate times milliseconds, in units of this many a second.
constexpr int32_t kRateMilliseconds = 1000 * 0x10000;
// Farther than any movie reaches, near enough to add without overflow.
constexpr int64_t kFarthest = int64_t{1} << 40;

int32_t Clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -0x7FFFFFFF, 0x7FFFFFFF)); }

}  // namespace

PlayBounds BoundsOf(const MovieRecord& movie) {
  const int64_t duration = movie.duration();
  const Playback& playback = movie.playback;
  if (playback.segmentStart < 0) return {0, duration};
  const int64_t start = std::min<int64_t>(playback.segmentStart, duration);
  return {start, std::min<int64_t>(start + playback.segmentDuration, duration)};
}

DWORD TicksNow() { return GetTickCount(); }

// The time last seen is kept as the movie's current time.
TimeValue TimeAt(MovieRecord& movie, DWORD now) {
  Playback& playback = movie.playback;
  if (playback.rate == 0) return movie.currentTime;
  // The elapsed milliseconds (the clock wraps as Windows' does) times the rate fit 64 bits.
  const int64_t elapsed = static_cast<DWORD>(now - playback.since);
  const int64_t moved = Rescale(elapsed * playback.rate, kRateMilliseconds, movie.timeScale);
  const int64_t time = playback.anchorTime + std::clamp<int64_t>(moved, -kFarthest, kFarthest);
  const PlayBounds bounds = BoundsOf(movie);
  const bool forward = playback.rate > 0;
  if (forward ? time < bounds.end : time > bounds.start) {
    movie.currentTime = Clamp32(time);
  } else {
    NoteRateChange(movie, playback.rate, 0);
    playback.rate = 0;
    AnchorAt(movie, Clamp32(forward ? bounds.end : bounds.start), now);
  }
  return movie.currentTime;
}

void Anchor(MovieRecord& movie, DWORD now) { AnchorAt(movie, TimeAt(movie, now), now); }

void AnchorAt(MovieRecord& movie, int32_t time, DWORD now) {
  movie.currentTime = time;
  movie.playback.anchorTime = time;
  movie.playback.since = now;
}

TimeBase GetMovieTimeBase(Movie movie) { return MovieOf(movie).timeBase; }

}  // namespace qtimpl
