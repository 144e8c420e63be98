#include "qt/helpers.h"

#include <cstdint>

namespace {

int32_t gQuickTimeReady = 0;

// The object owns the movie from "REALSetMovieMovie" on, so that releasing it disposes of
// the movie; only a host that answers "getMovieMovie" can say that it did not take it.
// A movie no object took is disposed of when it was made here (`ownedHere`).
REALmovie MovieObject(Movie movie, const char* className, bool ownedHere) {
  if (movie == nullptr) return nullptr;
  REALobject object = REALSetMovieMovie.available() ? PluginNewInstance(className) : nullptr;
  if (object == nullptr) {
    if (ownedHere) DisposeMovie(movie);
    return nullptr;
  }
  REALSetMovieMovie(object, movie);
  if (!getMovieMovie.available() || getMovieMovie(object) == static_cast<void*>(movie)) return object;
  REALUnlockObject(object);  // it does not hold the movie: releasing it leaves the movie alone
  if (ownedHere) DisposeMovie(movie);
  return nullptr;
}

// What QuickTime answers for the folder item's path; paramErr for no item or no path.
OSErr FileSpecOf(REALfolderItem item, FSSpec* spec) {
  if (item == nullptr) return paramErr;
  REALstring path = FolderItemPath(item);
  if (path == nullptr) return paramErr;
  const OSErr result = NativePathNameToFSSpec(const_cast<char*>(StringChars(path)), spec, 0);
  REALUnlockString(path);
  return result;
}

}  // namespace

Movie QuickTimeMovieOf(REALmovie movie) {
  return movie != nullptr ? static_cast<Movie>(getMovieMovie(movie)) : nullptr;
}

int32_t TruncatedToInt32(double value) {
  constexpr double kPastLargest = 2147483648.0;
  if (!(value > -kPastLargest - 1.0 && value < kPastLargest)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void EnterMoviesAtStart() { gQuickTimeReady = REALenterMovies(); }

int32_t QuickTimeReadyFlag() { return gQuickTimeReady; }

REALmovie NewMovieObject(Movie movie) { return MovieObject(movie, "Movie", false); }
REALmovie NewEditableMovieObject(Movie movie) { return MovieObject(movie, "EditableMovie", false); }
REALmovie AdoptMovie(Movie movie) { return MovieObject(movie, "Movie", true); }
REALmovie AdoptEditableMovie(Movie movie) { return MovieObject(movie, "EditableMovie", true); }

bool FileSpecFromFolderItem(REALfolderItem item, FSSpec* spec) { return FileSpecOf(item, spec) == noErr; }

bool FileSpecForWriting(REALfolderItem item, FSSpec* spec) {
  const OSErr result = FileSpecOf(item, spec);
  return result == noErr || result == fnfErr;
}

// The host takes the bitmap over from the call on, made into a picture or not; a host
// without the entry never gets it, so it is freed here.
REALpicture PictureFromQuickTimePicture(PicHandle picture, bool dispose) {
  if (picture == nullptr) return nullptr;
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  // Saved so that the caller's port and device can be set again after the conversion.
  GetGWorld(&port, &device);
  HANDLE bitmap = GetDIBFromPICT(picture);
  REALpicture result = nullptr;
  if (bitmap != nullptr && REALBuildPictureFromDIB.available()) {
    result = REALBuildPictureFromDIB(bitmap, true);
  } else if (bitmap != nullptr) {
    GlobalFree(bitmap);
  }
  if (dispose) KillPicture(picture);
  SetGWorld(port, device);
  return result;
}
