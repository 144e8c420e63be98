// Control of our QuickTime for tests: failures of chosen operations, the version it
// reports, counts of what is alive for leak checks. A library of its own, which reaches
// QuickTime.qts through its dispatcher; plug-in code never includes this header.
#pragma once

#include <qt/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <substitute/fault_point.h>

namespace qttest {

// Failures off, the Gestalt version, the preferences folder and the process's access
// keys back to their defaults. What is alive stays alive.
void reset();

// The 'qtim' answer of Gestalt: 0x07798000 (QuickTime 7.7.9) unless a test sets another,
// for example 0x06508000 to be QuickTime 6.5.
void setGestaltVersion(long version);
long defaultGestaltVersion();

// Failure points: every operation of the list is a point of faultPoints(), of the library
// "QuickTime". A failed operation that answers a result code answers the failure's code
// (0: memFullErr, its usual one), any other answers 0 or nil; the code becomes the last
// error (MemError for the memory manager, else GetMoviesError). "The n-th call of any
// point" passes over the operations whose failure no program could see: those that
// release, answer nothing or report the last error. Naming an operation that is not in
// the list throws std::invalid_argument.
using substitute::Failure;
using substitute::FaultPoint;
std::vector<FaultPoint> faultPoints();
// The n-th call of the operation from now fails; several calls may be armed. n = 0 takes
// back every arming of the operation.
void failCall(const std::string& name, unsigned n, const Failure& failure = {});
// Every call of the operation from now fails, until failCall(name, 0) or reset.
void failEveryCall(const std::string& name, const Failure& failure = {});
// The n-th call from now of any operation (`kind` "" or "QuickTime") fails; 0 takes it back.
void failAnyCall(unsigned n, const Failure& failure = {}, const std::string& kind = {});
unsigned failableCalls();                    // since the last failAnyCall or reset
unsigned callsOf(const std::string& name);   // calls of one operation since reset
bool callFailed();                           // the failure failAnyCall armed has happened
std::string failedCall();                    // the operation it happened at ("" before)
bool failurePending(const std::string& name);  // a call failCall armed is still to fail

// The counter of the references QuickTime hands out (movies, tracks, components, ...)
// starts again from its first, as when it has handed out every one it has.
void comeRoundReferences();

// The bytes of the data reference the last NewMovieFromDataRef was given, as its handle
// held them ("" since reset).
std::string lastMovieDataReference();

// The folder of the preferences and system-wide access keys; "" (the default) is
// kzv-quicktime in the user's local application data (the XDG configuration folder on
// Linux).
void setPreferencesFolder(const std::string& folder);

// What is alive, for leak checks.
size_t liveHandles();
size_t livePointers();
size_t liveMovies();
size_t liveComponentInstances();  // data handlers, importers, ...
size_t liveDataHandlers();
size_t liveTextObjects();
size_t liveUserDataLists();  // free-standing ones (NewUserData, NewUserDataFromHandle)

// Time base callbacks (NewCallBack) alive, and how each is armed.
size_t liveCallBacks();
struct CallBackState {
  QTCallBack callBack;
  TimeBase base;
  bool armed;  // by CallMeWhen, until it is called
  long flags;  // CallMeWhen's first parameter: the trigger flags
  Fixed rate;  // its second: the rate they compare with
};
std::vector<CallBackState> callBacks();

// Sound channels (SndNewChannel) alive; the commands a channel received, in order (a
// buffer command with its header's fields as they were when it was received); and what it
// has played by the tick clock now, each buffer's frames as they were when they played.
size_t liveSoundChannels();
struct ChannelCommand {
  SndCommand command;
  bool immediate;  // SndDoImmediate, else SndDoCommand
  UInt8 encode;
  OSType format;
  unsigned long channels;
  UnsignedFixed rate;
  unsigned long frames;
  unsigned short sampleSize;
  short compressionID;
  UInt8 baseFrequency;
  double extendedRate;  // the header's 80-bit rate
};
std::vector<ChannelCommand> channelCommands(SndChannelPtr channel);
struct PlayedSound {
  OSType format;
  unsigned channels;
  unsigned sampleBits;
  double rate;
  std::string bytes;  // interleaved frames in the format
};
std::vector<PlayedSound> channelPlayed(SndChannelPtr channel);
// What the channel has played as a .wav file of 32-bit float samples (written by FFmpeg;
// false without it, in the Windows build, or when the channel has played nothing).
bool writeSoundCapture(SndChannelPtr channel, const std::string& path);
size_t liveGraphicsWorlds();
// Metadata references not released yet.
size_t liveMetaDataReferences();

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
  // The sample description in native byte order, in place of the one the fields above make
  // ("" for that one).
  std::string description;
  // The samples' bytes, one string each, in place of `samples` samples of `sampleSize`.
  std::vector<std::string> sampleBytes;
};

struct MovieSpec {
  long timeScale = 600;
  std::vector<TrackSpec> tracks;
  std::vector<UserDataItem> userData;
};

// The movie, alive until DisposeMovie (or the host object that takes it over).
Movie makeMovie(const MovieSpec& spec);
// A movie file of the movie, flattened: its samples in the file itself.
bool writeMovieFile(const MovieSpec& spec, const std::string& path);
// The same of a live movie (one opened from a file, for example), which stays as it was.
bool writeMovieFile(Movie movie, const std::string& path);
// Files open by reference number (OpenMovieFile, FSpOpenDF).
size_t openFiles();
// The movie's track count, -1 for no movie; read without an operation, so that sweeps over
// operations can check what they made.
long movieTrackCount(Movie movie);
// How often MoviesTask gave the movie idle time.
unsigned movieTasks(Movie movie);
// The movie's play hints (SetMoviePlayHints), 0 for no movie.
long moviePlayHints(Movie movie);
// The bytes of the movie's samples LoadMovieIntoRam holds in memory.
uint64_t movieBytesInRam(Movie movie);
// The last status string the movie controller showed ("" for none, or no controller).
std::string controllerStatus(MovieController mc);
// What the last movie file made (CreateMovieFile, FlattenMovie) was given that files here
// do not keep: its creator, and the resource name FlattenMovie was given ("" for none).
OSType lastMovieFileCreator();
std::string lastMovieFileResourceName();
// The movie's progress procedure as SetMovieProgressProc set it: 0 for none (or no movie),
// -1 for QuickTime's own.
intptr_t movieProgressProcedure(Movie movie);

}  // namespace qttest
