// A movie's playback: its time base on the tick clock, its active segment, its volume and
// play hints. A playing movie's time is where its time base was anchored moved on at its
// rate since then; it is held at the active segment's bounds, where a playing movie stops.
// MovieRecord::currentTime is the time last seen: a stopped movie's time.
#pragma once

#include <qt/types.h>

#include <cstdint>

namespace qtimpl {

struct MovieRecord;

struct Playback {
  Fixed rate = 0;         // 16.16; 0: stopped
  bool backward = false;  // the last rate that moved the movie was negative
  DWORD since = 0;        // the tick count at which the movie's time was anchorTime
  int32_t anchorTime = 0;
  int16_t volume = 0x100;     // 8.8; negative: muted
  int32_t segmentStart = -1;  // the active segment; -1: the whole movie
  int32_t segmentDuration = -1;
  long hints = 0;
};

// Where a movie plays, in its time scale: its active segment within the movie.
struct PlayBounds {
  int64_t start;
  int64_t end;
};
PlayBounds BoundsOf(const MovieRecord& movie);

// The tick clock (GetTickCount), read once for each operation.
DWORD TicksNow();

// The movie's time at tick `now`; a movie that has reached a bound of its active segment
// by then stops there.
TimeValue TimeAt(MovieRecord& movie, DWORD now);
// The time base starts again from the movie's time at `now`, as a change of its rate,
// time or bounds needs; or from another time.
void Anchor(MovieRecord& movie, DWORD now);
void AnchorAt(MovieRecord& movie, int32_t time, DWORD now);

// The movie's rate has changed: its armed at-rate callbacks whose condition the new rate
// meets become due (callbacks.cpp); MoviesTask calls them.
void NoteRateChange(const MovieRecord& movie, Fixed from, Fixed to);
void CallDueCallBacks(Movie movie);

}  // namespace qtimpl
