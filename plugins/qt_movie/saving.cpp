// Saving a movie: as a movie file that refers to the media where they are, or flattened
// into one file with its media. The file need not exist yet.
#include <qt/helpers.h>
#include <rb/four_char_codes.h>

#include "qt_movie_functions.h"

namespace {

constexpr OSType kPlayerCreator = FOUR_CHAR_CODE("TVOD");
constexpr short kMovieResourceID = 128;
constexpr ScriptCode kCurrentScript = -1;
constexpr ScriptCode kSystemScript = -2;
constexpr long kReferenceFileFlags = createMovieFileDeleteCurFile | createMovieFileDontCreateMovie;    // 0xC0000000
constexpr long kFlattenedFileFlags = createMovieFileDeleteCurFile | createMovieFileDontCreateResFile;  // 0x90000000

// QuickTime's own progress dialog while it writes.
void UseDefaultProgress(Movie movie) { SetMovieProgressProc(movie, reinterpret_cast<MovieProgressUPP>(-1), 0); }

}  // namespace

int32_t Save(REALmovie object, REALfolderItem file, RBBoolean flatten, RBBoolean activeTracksOnly) {
  const Movie movie = QuickTimeMovieOf(object);
  FSSpec spec{};
  const bool specified = FileSpecForWriting(file, &spec);
  if (movie == nullptr || !specified) return -1;
  UseDefaultProgress(movie);
  OSErr result = noErr;
  if (!flatten) {
    short resourceFile = 0;
    result = CreateMovieFile(&spec, kPlayerCreator, kCurrentScript, kReferenceFileFlags, &resourceFile, nullptr);
    if (result != noErr) return result;
    short resourceID = kMovieResourceID;
    result = AddMovieResource(movie, resourceFile, &resourceID, nullptr);
    CloseMovieFile(resourceFile);
  } else {
    const long flags = flattenAddMovieToDataFork | (activeTracksOnly ? long{flattenActiveTracksOnly} : 0L);
    FlattenMovie(movie, flags, &spec, kPlayerCreator, kCurrentScript, kFlattenedFileFlags, nullptr, nullptr);
    result = GetMoviesError();
  }
  SetMovieProgressProc(movie, nullptr, 0);
  return result;
}

// The progress procedure stays installed.
int32_t Flatten(REALmovie object, REALfolderItem file, REALstring creatorCode, RBBoolean replace,
                REALstring resourceName) {
  if (file == nullptr) return -1;
  const OSType creator = creatorCode != nullptr ? OSTypeFromString(creatorCode) : kPlayerCreator;
  const unsigned char* name = resourceName != nullptr ? resourceName->buffer : nullptr;
  const long fileFlags = replace ? long{createMovieFileDeleteCurFile} : 0L;
  const Movie movie = QuickTimeMovieOf(object);
  FSSpec spec{};
  if (!FileSpecForWriting(file, &spec) || movie == nullptr) return -1;
  UseDefaultProgress(movie);
  FlattenMovie(movie, flattenAddMovieToDataFork, &spec, creator, kSystemScript, fileFlags, nullptr, name);
  return GetMoviesError();
}
