// Movies from movie files and from movie atoms in handles, and movie atoms into handles.
#include "seam_parts.h"

#include "codecs/importers.h"
#include "file_format/atoms.h"
#include "file_format/flattening.h"
#include "files/files.h"
#include "files/native_files.h"
#include "library.h"
#include "memory.h"
#include "toolbox/model.h"
#include "toolbox/toolbox.h"

namespace qtimpl {

namespace {

// A movie of the toolbox from a movie read, with the flags of its making.
Movie Made(std::unique_ptr<MovieRecord> movie, short flags) {
  movie->active = (flags & newMovieActive) != 0;
  return Register(std::move(movie));
}

}  // namespace

// A movie file's movie, or what an importer makes of other data.
std::unique_ptr<MovieRecord> MovieOfData(const OpenedReference& data) {
  if (HasMovieAtom(*data.source)) return ReadMovie(data.source);
  return ImportMovie(data);
}

Movie NewMovieOfData(const OpenedReference& data, short flags) {
  RequireMoviesEntered();
  return Made(MovieOfData(data), flags);
}

// The movie of a file opened with OpenMovieFile: the file's movie atom, the movie in its
// data fork, or the file imported.
OSErr NewMovieFromFile(Movie* movie, short refNum, short* resId, StringPtr, short flags, Boolean* dataRefWasChanged) {
  Check(movie != nullptr, paramErr);
  *movie = nullptr;
  RequireMoviesEntered();
  const std::string path = PathOfOpenFile(refNum);
  *movie = Made(MovieOfData({FileBytes(path), native::FileNameOf(path), ""}), flags);
  if (resId != nullptr) *resId = -1;  // the movie of the data fork
  if (dataRefWasChanged != nullptr) *dataRefWasChanged = 0;
  return noErr;
}

OSErr NewMovieFromHandle(Movie* movie, Handle handle, short flags, Boolean* dataRefWasChanged) {
  Check(movie != nullptr, paramErr);
  *movie = nullptr;
  RequireMoviesEntered();
  *movie = Made(ReadMovieAtomBytes(BytesOf(handle).copy()), flags);
  if (dataRefWasChanged != nullptr) *dataRefWasChanged = 0;
  return noErr;
}

OSErr PutMovieIntoHandle(Movie movie, Handle handle) {
  SetHandleBytes(handle, MovieAtom(MovieOf(movie)));
  return noErr;
}

// Our aliases lead to files; a reference without data is the movie's own file or memory.
std::shared_ptr<ByteSource> ResolveDataReference(const MediaRecord& media, const DataReference& reference) {
  if (reference.data.empty()) {
    return media.track != nullptr && media.track->movie != nullptr ? media.track->movie->defaultSource : nullptr;
  }
  if (reference.type == FOUR_CHAR_CODE("alis")) {
    const std::string path = PathOfAlias(reference.data);
    if (!path.empty()) return FileBytes(path);
  }
  return nullptr;
}

}  // namespace qtimpl

namespace qtseam {

bool writeMovieFile(Movie movie, const std::string& path) {
  try {
    qtimpl::FlattenedFile(qtimpl::MovieOf(movie), {}).writeTo(path, nullptr);
    return true;
  } catch (const qtimpl::Failure&) {
    return false;
  }
}

bool writeMovieFile(const MovieSpec& spec, const std::string& path) {
  Movie movie = makeMovie(spec);
  if (movie == nullptr) return false;
  const bool written = writeMovieFile(movie, path);
  qtimpl::Unregister(movie);
  return written;
}

}  // namespace qtseam
