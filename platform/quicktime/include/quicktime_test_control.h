// Control of our QuickTime for tests: failures of chosen operations, the version it
// reports, counts of what is alive for leak checks. Plug-in code never includes this
// header; tests link the library itself to reach it.
#pragma once

#include <qt/types.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#define QT_TEST_API __attribute__((visibility("default")))

namespace qttest {

// Failures off, the Gestalt version, the preferences folder and the process's access
// keys back to their defaults. What is
// alive stays alive.
QT_TEST_API void reset();

// The 'qtim' answer of Gestalt: 0x07798000 (QuickTime 7.7.9) unless a test sets another,
// for example 0x06508000 to be QuickTime 6.5.
QT_TEST_API void setGestaltVersion(long version);
QT_TEST_API long defaultGestaltVersion();

// The n-th call from now of the operation of that name (1 = the next) fails with `code`:
// an operation that answers a result code answers `code`, any other answers 0 or nil, and
// `code` becomes the last error (MemError for the memory manager, else GetMoviesError);
// n = 0 cancels.
QT_TEST_API void failOperation(const std::string& name, unsigned n, long code);
// The same for the n-th failable call of any operation (operations that release, answer
// nothing or report the last error are not failable), for sweeps; 0 cancels.
QT_TEST_API void failAnyOperation(unsigned n, long code);
QT_TEST_API unsigned failableOperationCalls();  // since the last failAnyOperation or reset
QT_TEST_API bool operationFailed();             // the armed failure happened
QT_TEST_API unsigned callsOf(const std::string& name);  // since reset

// The counter of the references QuickTime hands out (movies, tracks, components, ...)
// starts again from its first, as when it has handed out every one it has.
QT_TEST_API void comeRoundReferences();

// The bytes of the data reference the last NewMovieFromDataRef was given, as its handle
// held them ("" since reset).
QT_TEST_API std::string lastMovieDataReference();

// The folder of the preferences and system-wide access keys; "" (the default) is
// kzv-quicktime in the user's XDG configuration folder.
QT_TEST_API void setPreferencesFolder(const std::string& folder);

// What is alive, for leak checks.
QT_TEST_API size_t liveHandles();
QT_TEST_API size_t livePointers();
QT_TEST_API size_t liveMovies();
QT_TEST_API size_t liveComponentInstances();  // data handlers, importers, ...
QT_TEST_API size_t liveDataHandlers();
QT_TEST_API size_t liveTextObjects();
QT_TEST_API size_t liveGraphicsWorlds();

// Movies built in memory. Each track's samples are equal: `samples` of `sampleSize` bytes
// and `sampleDuration` units each, `samplesPerChunk` to a chunk; the bytes of sample n are
// n's low byte. Video tracks have a width and height, sound tracks a channel count,
// sample size and rate in their sample descriptions.
struct UserDataItem {
  OSType type;
  std::string data;
};

struct TrackSpec {
  OSType mediaType = FOUR_CHAR_CODE("vide");
  bool enabled = true;
  long timeScale = 600;
  long samples = 10;
  long sampleDuration = 60;
  long sampleSize = 64;
  long samplesPerChunk = 1;
  OSType format = FOUR_CHAR_CODE("raw ");
  short width = 160;
  short height = 120;
  short channels = 2;
  short sampleBits = 16;
  long sampleRate = 44100;
  std::vector<UserDataItem> userData;
  std::vector<std::pair<OSType, long>> references;  // to other tracks, by their index from 1
};

struct MovieSpec {
  long timeScale = 600;
  std::vector<TrackSpec> tracks;
  std::vector<UserDataItem> userData;
};

// The movie, alive until DisposeMovie (or the host object that takes it over).
QT_TEST_API Movie makeMovie(const MovieSpec& spec);
// A movie file of the movie, flattened: its samples in the file itself.
QT_TEST_API bool writeMovieFile(const MovieSpec& spec, const std::string& path);
// The same of a live movie (one opened from a file, for example), which stays as it was.
QT_TEST_API bool writeMovieFile(Movie movie, const std::string& path);
// Files open by reference number (OpenMovieFile, FSpOpenDF).
QT_TEST_API size_t openFiles();
// The movie's track count, -1 for no movie; read without an operation, so that sweeps over
// operations can check what they made.
QT_TEST_API long movieTrackCount(Movie movie);
// How often MoviesTask gave the movie idle time.
QT_TEST_API unsigned movieTasks(Movie movie);

}  // namespace qttest
