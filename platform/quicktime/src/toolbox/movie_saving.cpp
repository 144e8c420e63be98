// Saving movies: movie files made for a movie, the movie added to one as its movie (a
// reference movie whose media stay in their own files), and flattening into a file that
// holds every sample, with the progress procedure QuickTime calls meanwhile.
//
// Our movie files have one fork: a movie resource is the movie atom of the file's data,
// found again as movieInDataForkResID. Files keep no creator or script here, as on
// Windows.
#include <optional>
#include <string>

#include "seam_parts.h"

#include "file_format/atoms.h"
#include "file_format/flattening.h"
#include "files/files.h"
#include "files/native_files.h"
#include "library.h"
#include "objects.h"
#include "resets.h"
#include "toolbox/model.h"
#include "toolbox/toolbox.h"

namespace qtimpl {

namespace {

const MovieProgressUPP kDefaultProgress = reinterpret_cast<MovieProgressUPP>(-1);

// What the last movie file was given that files here do not keep, for tests.
struct GivenToFile {
  OSType creator = 0;
  std::string resourceName;
};
GivenToFile& givenToFile() { return processWide<GivenToFile>(); }
const ResetHook resetGivenToFile([] { givenToFile() = GivenToFile(); });

void Remember(OSType creator, ConstStr255Param resourceName) {
  GivenToFile& given = givenToFile();
  given.creator = creator;
  given.resourceName = resourceName != nullptr
                           ? std::string(reinterpret_cast<const char*>(resourceName + 1), resourceName[0])
                           : std::string();
}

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
OSErr CreateMovieFile(const FSSpec* spec, OSType creator, ScriptCode, long flags, short* refNum, Movie* newMovie) {
  Check(spec != nullptr, paramErr);
  Remember(creator, nullptr);
  if (refNum != nullptr) *refNum = 0;
  if (newMovie != nullptr) *newMovie = nullptr;
  const bool opens = (flags & createMovieFileDontOpenFile) == 0 && refNum != nullptr;
  const bool makesMovie = (flags & createMovieFileDontCreateMovie) == 0 && newMovie != nullptr;
  if (makesMovie) RequireMoviesEntered();
  const std::string path = PathOfSpec(*spec);
  native::FileError error = native::FileError::Other;
  bool exists = native::EntryExists(path);
  if (exists && (flags & createMovieFileDeleteCurFile) != 0) {
    if (!native::RemoveFile(path, error)) Fail(ErrorOf(error));
    exists = false;
  }
  if (!exists && !native::PlainFile::Create(path, error).isOpen()) Fail(ErrorOf(error));
  try {
    if (opens) OpenMovieFile(spec, refNum, fsRdWrPerm);
    if (makesMovie) *newMovie = NewMovie(newMovieActive);
  } catch (...) {
    if (refNum != nullptr && *refNum != 0) CloseMovieFile(*refNum);
    if (refNum != nullptr) *refNum = 0;
    if (!exists) native::RemoveFile(path);
    throw;
  }
  return noErr;
}

// The movie atom goes after what the file holds; a write cut short is taken back.
OSErr AddMovieResource(Movie movie, short refNum, short* resId, ConstStr255Param) {
  const std::string atom = MovieAtom(MovieOf(movie));
  native::PlainFile& file = WritableMovieFile(refNum);
  const std::optional<uint64_t> end = file.size();
  Check(end.has_value(), ioErr);
  try {
    WriteAt(file, *end, atom.data(), atom.size());
  } catch (const Failure&) {
    Check(file.resize(*end), ioErr);
    throw;
  }
  if (resId != nullptr) *resId = movieInDataForkResID;
  return noErr;
}

// The movie's data goes into the file's data fork whatever the flags; an existing file is
// replaced, deleted first or, without createMovieFileDeleteCurFile, used when it may be
// written. The progress procedure is told open, every hundredth of the samples written
// and close; an answer other than noErr cancels the flattening with that result.
void FlattenMovie(Movie movie, long flattenFlags, const FSSpec* spec, OSType creator, ScriptCode, long createFlags,
                  short* resId, ConstStr255Param resourceName) {
  MovieRecord& record = MovieOf(movie);
  Remember(creator, resourceName);
  Check(spec != nullptr && (flattenFlags & flattenFSSpecPtrIsDataRefRecordPtr) == 0, paramErr);
  const std::string path = PathOfSpec(*spec);
  Check(!native::IsFolder(path), ioErr);
  if (native::EntryExists(path) && (createFlags & createMovieFileDeleteCurFile) == 0) {
    native::FileError error = native::FileError::Other;
    if (!native::PlainFile::Open(path, native::Access::Write, error).isOpen()) Fail(ErrorOf(error));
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

namespace qtseam {

OSType lastMovieFileCreator() { return qtimpl::givenToFile().creator; }
std::string lastMovieFileResourceName() { return qtimpl::givenToFile().resourceName; }

intptr_t movieProgressProcedure(Movie movie) {
  try {
    return reinterpret_cast<intptr_t>(qtimpl::MovieOf(movie).progress);
  } catch (const qtimpl::Failure&) {
    return 0;
  }
}

}  // namespace qtseam
