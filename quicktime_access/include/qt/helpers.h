// The helpers the QuickTime plug-ins share: the QuickTime-ready flag, movies handed
// to new host objects, FSSpec records of folder items, and QuickTime
// pictures made into host pictures, handles that go with their scope.
#pragma once

#include <rb/picture_description.h>
#include <rb/plugin.h>

#include "qt/QuickTime.h"
#include "qt/start.h"

// The QuickTime movie inside a host movie object ("getMovieMovie"), without taking it
// over; nil for a nil object or an object without a movie.
Movie QuickTimeMovieOf(REALmovie movie);

// A Double as a 32-bit value, truncated toward zero as a compiled program converts it on
// i386: NaN and values outside 32 bits give -2147483648.
int32_t TruncatedToInt32(double value);
// Seconds as a time value of the time scale (truncated), and a time value as seconds.
inline TimeValue TimeValueOfSeconds(double seconds, TimeScale scale) { return TruncatedToInt32(seconds * scale); }
inline double SecondsOf(TimeValue value, TimeScale scale) { return static_cast<double>(value) / scale; }

// A new host "Movie" (or "EditableMovie") object that owns `movie`; nil for a nil movie or
// when no object could be made (or the host did not take the movie).
REALmovie NewMovieObject(Movie movie);
REALmovie NewEditableMovieObject(Movie movie);
// The same for a movie the plug-in made itself: when no object takes it, it is
// disposed of, so that it is not lost.
REALmovie AdoptMovie(Movie movie);
REALmovie AdoptEditableMovie(Movie movie);

// The folder item's FSSpec record; false for a nil item, an item without a
// path, or a path QuickTime does not accept.
bool FileSpecFromFolderItem(REALfolderItem item, FSSpec* spec);
// The same for a file about to be written, which need not exist yet: QuickTime answers
// fnfErr with a record that names it.
bool FileSpecForWriting(REALfolderItem item, FSSpec* spec);

// A host picture made from a QuickTime picture (the host takes the bitmap over), nil when
// there is no picture or no bitmap could be made; the QuickTime picture is disposed of
// when `dispose` says so. The current graphics port and device are kept.
REALpicture PictureFromQuickTimePicture(PicHandle picture, bool dispose);

// A new empty handle, disposed of when the scope ends.
class ScopedHandle {
 public:
  ScopedHandle() : handle_(NewHandle(0)) {}
  ~ScopedHandle() {
    if (handle_ != nullptr) DisposeHandle(handle_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  Handle get() const { return handle_; }

 private:
  Handle handle_;
};
