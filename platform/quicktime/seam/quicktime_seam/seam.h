// The seam through which our QuickTime's test-control library (test_control/) reaches the
// library: the dispatcher, its one export, answers kSeamSelector with the address of a
// table of the controls' parts. Internal to our QuickTime: QuickTime has no such selector,
// and plug-ins know nothing of it.
#pragma once

#include <qt/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <substitute/fault_points.h>

namespace qtseam {

// Outside every selector of QuickTime's operations and of its component calls.
constexpr long kSeamSelector = 0x7E57;

// A movie built in memory (test_movies.cpp).
struct UserDataItem {
  OSType type;
  std::string data;
};

struct TrackSpec {
  OSType mediaType;
  bool enabled;
  long timeScale;
  long samples;
  long sampleDuration;
  long sampleSize;
  long samplesPerChunk;
  OSType format;
  short width;
  short height;
  short channels;
  short sampleBits;
  long sampleRate;
  std::vector<UserDataItem> userData;
  std::vector<std::pair<OSType, long>> references;
  std::string description;
  std::vector<std::string> sampleBytes;
};

struct MovieSpec {
  long timeScale;
  std::vector<TrackSpec> tracks;
  std::vector<UserDataItem> userData;
};

// A time base callback as the toolbox holds it.
struct CallBackState {
  QTCallBack callBack;
  TimeBase base;
  bool armed;
  long flags;
  Fixed rate;
};

// A command a sound channel received; a buffer command with its header's fields then.
struct ChannelCommand {
  SndCommand command;
  bool immediate;
  UInt8 encode;
  OSType format;
  unsigned long channels;
  UnsignedFixed rate;
  unsigned long frames;
  unsigned short sampleSize;
  short compressionID;
  UInt8 baseFrequency;
  double extendedRate;
};

// A buffer's samples as a channel played them.
struct PlayedSound {
  OSType format;
  unsigned channels;
  unsigned sampleBits;
  double rate;
  std::string bytes;
};

struct Seam {
  substitute::FaultPoints& (*faultPoints)();
  void (*reset)();
  void (*setGestaltVersion)(long version);
  long (*defaultGestaltVersion)();
  void (*comeRoundReferences)();
  std::string (*lastMovieDataReference)();
  void (*setPreferencesFolder)(const std::string& folder);
  std::size_t (*liveHandles)();
  std::size_t (*livePointers)();
  std::size_t (*liveMovies)();
  std::size_t (*liveComponentInstances)();
  std::size_t (*liveDataHandlers)();
  std::size_t (*liveTextObjects)();
  Movie (*makeMovie)(const MovieSpec& spec);
  bool (*writeMovieFile)(const MovieSpec& spec, const std::string& path);
  bool (*writeLiveMovieFile)(Movie movie, const std::string& path);
  std::size_t (*openFiles)();
  long (*movieTrackCount)(Movie movie);
  unsigned (*movieTasks)(Movie movie);
  long (*moviePlayHints)(Movie movie);
  uint64_t (*movieBytesInRam)(Movie movie);
  std::string (*controllerStatus)(MovieController mc);
  std::size_t (*liveUserDataLists)();
  std::size_t (*liveCallBacks)();
  std::vector<CallBackState> (*callBackStates)();
  std::size_t (*liveSoundChannels)();
  std::vector<ChannelCommand> (*channelCommands)(SndChannelPtr channel);
  std::vector<PlayedSound> (*channelPlayed)(SndChannelPtr channel);
  bool (*writeSoundCapture)(const std::vector<PlayedSound>& sounds, const std::string& path);
  std::size_t (*liveGraphicsWorlds)();
  OSType (*lastMovieFileCreator)();
  std::string (*lastMovieFileResourceName)();
  intptr_t (*movieProgressProcedure)(Movie movie);
  std::size_t (*liveMetaDataReferences)();
};

}  // namespace qtseam
