// The parts of the library its test-control seam is made of (quicktime_seam/seam.h), each
// defined beside what it reads or sets; seam.cpp gathers them into the seam's table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <quicktime_seam/seam.h>

namespace qtseam {

const Seam& TheSeam();

void reset();
void setGestaltVersion(long version);
long defaultGestaltVersion();
void comeRoundReferences();
std::string lastMovieDataReference();
void setPreferencesFolder(const std::string& folder);
std::size_t liveHandles();
std::size_t livePointers();
std::size_t liveMovies();
std::size_t liveComponentInstances();
std::size_t liveDataHandlers();
std::size_t liveTextObjects();
Movie makeMovie(const MovieSpec& spec);
bool writeMovieFile(const MovieSpec& spec, const std::string& path);
bool writeMovieFile(Movie movie, const std::string& path);
std::size_t openFiles();
long movieTrackCount(Movie movie);
unsigned movieTasks(Movie movie);
long moviePlayHints(Movie movie);
uint64_t movieBytesInRam(Movie movie);
std::string controllerStatus(MovieController mc);
std::size_t liveUserDataLists();
std::size_t liveCallBacks();
std::vector<CallBackState> callBackStates();
std::size_t liveSoundChannels();
std::vector<ChannelCommand> channelCommands(SndChannelPtr channel);
std::vector<PlayedSound> channelPlayed(SndChannelPtr channel);
bool writeSoundCapture(const std::vector<PlayedSound>& sounds, const std::string& path);
std::size_t liveGraphicsWorlds();
OSType lastMovieFileCreator();
std::string lastMovieFileResourceName();
intptr_t movieProgressProcedure(Movie movie);
std::size_t liveMetaDataReferences();

}  // namespace qtseam
