// The movie methods: what the movie holds (QTVR, streams, auto-play, media types, time
// code, sound) and idle time for it.
#include <qt/helpers.h>
#include <rb/four_char_codes.h>

#include "quicktime_functions.h"

namespace {

Movie MovieOf(REALmovie movie) { return movie != nullptr ? static_cast<Movie>(getMovieMovie(movie)) : nullptr; }

// The movie's first track matching the code under the selection flags.
bool HasTrack(REALmovie object, OSType code, long flags) {
  const Movie movie = MovieOf(object);
  return movie != nullptr && GetMovieIndTrackType(movie, 1, code, flags) != nullptr;
}

constexpr long kEnabledOfType = movieTrackMediaType | movieTrackEnabledOnly;                // 5
constexpr long kEnabledWithCharacteristic = movieTrackCharacteristic | movieTrackEnabledOnly;  // 6

}  // namespace

// The controller type: the 4-byte user data item 'ctyp' as a big-endian code, '????'
// when it cannot be read.
RBBoolean IsQTVRMovie(REALmovie object) {
  const Movie movie = MovieOf(object);
  if (movie == nullptr) return false;
  unsigned char bytes[4];
  OSType type = FOUR_CHAR_CODE("????");
  if (GetUserDataItem(GetMovieUserData(movie), bytes, 4, FOUR_CHAR_CODE("ctyp"), 0) == noErr) {
    type = static_cast<OSType>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
  }
  return type == FOUR_CHAR_CODE("STpn") || type == FOUR_CHAR_CODE("qtvr") || type == FOUR_CHAR_CODE("stna");
}

RBBoolean IsStreamedMovie(REALmovie movie) { return HasTrack(movie, FOUR_CHAR_CODE("strm"), kEnabledOfType); }

RBBoolean IsAutoPlayMovie(REALmovie object) {
  const Movie movie = MovieOf(object);
  if (movie == nullptr) return false;
  unsigned char play = 0;
  return GetUserDataItem(GetMovieUserData(movie), &play, 1, FOUR_CHAR_CODE("play"), 0) == noErr && play != 0;
}

RBBoolean IsMediaTypeInMovie(REALmovie movie, REALstring mediaType) {
  return HasTrack(movie, OSTypeFromString(mediaType), kEnabledOfType);
}

RBBoolean MovieHasTimeCodeTrack(REALmovie movie) {
  return HasTrack(movie, FOUR_CHAR_CODE("tmcd"), movieTrackMediaType);
}

RBBoolean MovieHasSoundTrack(REALmovie movie) {
  return HasTrack(movie, FOUR_CHAR_CODE("ears"), kEnabledWithCharacteristic);
}

void MoviePoll(REALmovie object) {
  const Movie movie = MovieOf(object);
  if (movie != nullptr) MoviesTask(movie, 0);
}
