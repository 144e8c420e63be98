// Our QuickTime's test controls, over the seam its dispatcher answers.
#include <quicktime_test_control.h>

#include <stdexcept>

#include <quicktime_seam/seam.h>

#ifdef _WIN32
#include <qt/binding.h>
#else
extern "C" long theQuickTimeDispatcher(long selector, ...);
#endif

namespace qttest {

namespace {

// On Windows the library is found as the plug-ins find it, through QuickTime's installation
// key; on Linux the tests link it.
long SeamAddress() {
#ifdef _WIN32
  const qt::Dispatcher dispatcher = qt::QuickTimeDispatcher();
  if (dispatcher == nullptr) throw std::runtime_error("QuickTime.qts is not where QuickTime's installation key says");
  return dispatcher(qtseam::kSeamSelector);
#else
  return theQuickTimeDispatcher(qtseam::kSeamSelector);
#endif
}

const qtseam::Seam& seam() {
  static const qtseam::Seam& table = *reinterpret_cast<const qtseam::Seam*>(SeamAddress());
  return table;
}

substitute::FaultPoints& points() { return seam().faultPoints(); }

std::size_t operationNamed(const std::string& name) {
  const std::size_t index = points().find(name);
  if (index == substitute::FaultPoints::npos) throw std::invalid_argument(name + " is no QuickTime operation");
  return index;
}

qtseam::MovieSpec ofSpec(const MovieSpec& spec) {
  const auto items = [](const std::vector<UserDataItem>& userData) {
    std::vector<qtseam::UserDataItem> seamItems;
    for (const UserDataItem& item : userData) seamItems.push_back({item.type, item.data});
    return seamItems;
  };
  qtseam::MovieSpec seamSpec{spec.timeScale, {}, items(spec.userData)};
  for (const TrackSpec& t : spec.tracks) {
    seamSpec.tracks.push_back({t.mediaType, t.enabled, t.timeScale, t.samples, t.sampleDuration, t.sampleSize,
                               t.samplesPerChunk, t.format, t.width, t.height, t.channels, t.sampleBits,
                               t.sampleRate, items(t.userData), t.references, t.description, t.sampleBytes});
  }
  return seamSpec;
}

}  // namespace

void reset() { seam().reset(); }
void setGestaltVersion(long version) { seam().setGestaltVersion(version); }
long defaultGestaltVersion() { return seam().defaultGestaltVersion(); }

std::vector<FaultPoint> faultPoints() {
  std::vector<FaultPoint> all;
  for (std::size_t i = 0; i < points().size(); ++i) all.push_back(points().point(i));
  return all;
}

void failCall(const std::string& name, unsigned n, const Failure& failure) {
  points().failCall(operationNamed(name), n, failure);
}

void failEveryCall(const std::string& name, const Failure& failure) {
  points().failEveryCall(operationNamed(name), failure, std::string());
}

void failAnyCall(unsigned n, const Failure& failure, const std::string& kind) {
  if (!kind.empty() && !points().isLibrary(kind)) throw std::invalid_argument(kind + " is no kind of QuickTime's");
  points().failAnyCall(n, failure, kind);
}

unsigned failableCalls() { return points().anyCalls(); }
unsigned callsOf(const std::string& name) { return points().callsOf(operationNamed(name)); }
bool callFailed() { return points().anyFailed(); }

std::string failedCall() {
  const std::size_t index = points().failedPoint();
  return index == substitute::FaultPoints::npos ? std::string() : points().point(index).name;
}

bool failurePending(const std::string& name) { return points().pending(operationNamed(name)); }

void comeRoundReferences() { seam().comeRoundReferences(); }
std::string lastMovieDataReference() { return seam().lastMovieDataReference(); }
void setPreferencesFolder(const std::string& folder) { seam().setPreferencesFolder(folder); }

size_t liveHandles() { return seam().liveHandles(); }
size_t livePointers() { return seam().livePointers(); }
size_t liveMovies() { return seam().liveMovies(); }
size_t liveComponentInstances() { return seam().liveComponentInstances(); }
size_t liveDataHandlers() { return seam().liveDataHandlers(); }
size_t liveTextObjects() { return seam().liveTextObjects(); }
size_t liveUserDataLists() { return seam().liveUserDataLists(); }
size_t liveCallBacks() { return seam().liveCallBacks(); }
size_t liveSoundChannels() { return seam().liveSoundChannels(); }

std::vector<CallBackState> callBacks() {
  std::vector<CallBackState> states;
  for (const qtseam::CallBackState& s : seam().callBackStates()) {
    states.push_back({s.callBack, s.base, s.armed, s.flags, s.rate});
  }
  return states;
}

std::vector<ChannelCommand> channelCommands(SndChannelPtr channel) {
  std::vector<ChannelCommand> commands;
  for (const qtseam::ChannelCommand& c : seam().channelCommands(channel)) {
    commands.push_back({c.command, c.immediate, c.encode, c.format, c.channels, c.rate, c.frames, c.sampleSize,
                        c.compressionID, c.baseFrequency, c.extendedRate});
  }
  return commands;
}

std::vector<PlayedSound> channelPlayed(SndChannelPtr channel) {
  std::vector<PlayedSound> played;
  for (const qtseam::PlayedSound& p : seam().channelPlayed(channel)) {
    played.push_back({p.format, p.channels, p.sampleBits, p.rate, p.bytes});
  }
  return played;
}

bool writeSoundCapture(SndChannelPtr channel, const std::string& path) {
  return seam().writeSoundCapture(seam().channelPlayed(channel), path);
}
size_t liveGraphicsWorlds() { return seam().liveGraphicsWorlds(); }
OSType lastMovieFileCreator() { return seam().lastMovieFileCreator(); }
std::string lastMovieFileResourceName() { return seam().lastMovieFileResourceName(); }
intptr_t movieProgressProcedure(Movie movie) { return seam().movieProgressProcedure(movie); }
size_t liveMetaDataReferences() { return seam().liveMetaDataReferences(); }

Movie makeMovie(const MovieSpec& spec) { return seam().makeMovie(ofSpec(spec)); }
bool writeMovieFile(const MovieSpec& spec, const std::string& path) {
  return seam().writeMovieFile(ofSpec(spec), path);
}
bool writeMovieFile(Movie movie, const std::string& path) { return seam().writeLiveMovieFile(movie, path); }
size_t openFiles() { return seam().openFiles(); }
long movieTrackCount(Movie movie) { return seam().movieTrackCount(movie); }
unsigned movieTasks(Movie movie) { return seam().movieTasks(movie); }
long moviePlayHints(Movie movie) { return seam().moviePlayHints(movie); }
uint64_t movieBytesInRam(Movie movie) { return seam().movieBytesInRam(movie); }
std::string controllerStatus(MovieController mc) { return seam().controllerStatus(mc); }

}  // namespace qttest
