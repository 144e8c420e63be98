// Saving movies: movie files made for a movie, the movie added to one as its movie (a
// reference movie whose media stay in their own files), and flattening into a file that
// holds every sample, with the progress procedure QuickTime calls meanwhile.
//
// Our movie files have one fork: a movie resource is the movie atom of the file's data,
// found again as movieInDataForkResID. Files keep no creator or script here, as on
// Windows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "atoms.h"
#include "file_format/flattening.h"
#include "files.h"
#include "library.h"
#include "model.h"
#include "toolbox.h"

namespace qtimpl {

namespace {

const MovieProgressUPP kDefaultProgress = reinterpret_cast<MovieProgressUPP>(-1);

// The movie's progress procedure, told of one flattening. QuickTime's own, which shows a
// dialog, has nothing to show here.
class FlattenProgressCalls {
 public:
  FlattenProgressCalls(Movie movie, const MovieRecord& record)
      : movie_(movie), procedure_(record.progress), refcon_(record.progressRefcon) {}

  void open() {
    const OSErr answer = tell(movieProgressOpen, 0);
    Check(answer == noErr, answer);
  }
  OSErr update(Fixed fraction) { return tell(movieProgressUpdatePercent, fraction); }
  void close() { tell(movieProgressClose, 0x10000); }

 private:
  OSErr tell(short message, Fixed fraction) {
    if (procedure_ == nullptr || procedure_ == kDefaultProgress) return noErr;
    return procedure_(movie_, message, progressOpFlatten, fraction, refcon_);
  }

  Movie movie_;
  MovieProgressUPP procedure_;
  long refcon_;
};

}  // namespace

void SetMovieProgressProc(Movie movie, MovieProgressUPP procedure, long refcon) {
  MovieRecord& record = MovieOf(movie);
  record.progress = procedure;
  record.progressRefcon = refcon;
}

// The file is made empty (an existing one deleted first when the flags say so, else used
// as it is), opened for writing unless the flags say not to, and given a new movie unless
// they say not to. What it made is undone when a later step fails.
OSErr CreateMovieFile(const FSSpec* spec, OSType, ScriptCode, long flags, short* refNum, Movie* newMovie) {
  Check(spec != nullptr, paramErr);
  if (refNum != nullptr) *refNum = 0;
  if (newMovie != nullptr) *newMovie = nullptr;
  const bool opens = (flags & createMovieFileDontOpenFile) == 0 && refNum != nullptr;
  const bool makesMovie = (flags & createMovieFileDontCreateMovie) == 0 && newMovie != nullptr;
  if (makesMovie) RequireMoviesEntered();
  const std::string path = PathOfSpec(*spec);
  struct stat status;
  bool exists = lstat(path.c_str(), &status) == 0;
  if (exists && (flags & createMovieFileDeleteCurFile) != 0) {
    if (unlink(path.c_str()) != 0) Fail(ErrorOfErrno(errno));
    exists = false;
  }
  if (!exists) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) Fail(ErrorOfErrno(errno));
    close(fd);
  }
  try {
    if (opens) OpenMovieFile(spec, refNum, fsRdWrPerm);
    if (makesMovie) *newMovie = NewMovie(newMovieActive);
  } catch (...) {
    if (refNum != nullptr && *refNum != 0) CloseMovieFile(*refNum);
    if (refNum != nullptr) *refNum = 0;
    if (!exists) unlink(path.c_str());
    throw;
  }
  return noErr;
}

// The movie atom goes after what the file holds; a write cut short is taken back.
OSErr AddMovieResource(Movie movie, short refNum, short* resId, ConstStr255Param) {
  const std::string atom = MovieAtom(MovieOf(movie));
  const int fd = WritableMovieFile(refNum);
  const off_t end = lseek(fd, 0, SEEK_END);
  if (end < 0) Fail(ErrorOfErrno(errno));
  try {
    WriteWhole(fd, atom.data(), atom.size());
  } catch (const Failure&) {
    if (ftruncate(fd, end) != 0) Fail(ioErr);
    throw;
  }
  if (resId != nullptr) *resId = movieInDataForkResID;
  return noErr;
}

// The movie's data goes into the file's data fork whatever the flags; an existing file is
// replaced, deleted first or, without createMovieFileDeleteCurFile, used when it may be
// written. The progress procedure is told open, every hundredth of the samples written
// and close; an answer other than noErr cancels the flattening with that result.
void FlattenMovie(Movie movie, long flattenFlags, const FSSpec* spec, OSType, ScriptCode, long createFlags,
                  short* resId, ConstStr255Param) {
  MovieRecord& record = MovieOf(movie);
  Check(spec != nullptr && (flattenFlags & flattenFSSpecPtrIsDataRefRecordPtr) == 0, paramErr);
  const std::string path = PathOfSpec(*spec);
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    Check(S_ISREG(status.st_mode), ioErr);
    if ((createFlags & createMovieFileDeleteCurFile) == 0) Check(access(path.c_str(), W_OK) == 0, permErr);
  }
  FlattenChoices choices;
  choices.activeTracksOnly = (flattenFlags & flattenActiveTracksOnly) != 0;
  choices.interleave = (flattenFlags & flattenDontInterleaveFlatten) == 0;
  choices.movieFirst = (flattenFlags & flattenForceMovieResourceBeforeMovieData) != 0;
  const FlattenedFile file(record, choices);
  FlattenProgressCalls progress(movie, record);
  progress.open();
  try {
    file.writeTo(path, [&progress](Fixed fraction) { return progress.update(fraction); });
  } catch (...) {
    progress.close();
    throw;
  }
  progress.close();
  if (resId != nullptr) *resId = movieInDataForkResID;
}

}  // namespace qtimpl
