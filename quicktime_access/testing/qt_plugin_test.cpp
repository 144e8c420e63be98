#include "qt_plugin_test.h"

#include <tuple>

namespace qtplugintest {

namespace {

auto Tied(const QuickTimeCounts& c) {
  return std::tie(c.movies, c.handles, c.pointers, c.components, c.files, c.userDataLists, c.callBacks,
                  c.soundChannels, c.metadataReferences);
}

}  // namespace

QuickTimeCounts QuickTimeCounts::Now() {
  return {qttest::liveMovies(),    qttest::liveHandles(),       qttest::livePointers(),
          qttest::liveComponentInstances(), qttest::openFiles(), qttest::liveUserDataLists(),
          qttest::liveCallBacks(), qttest::liveSoundChannels(), qttest::liveMetaDataReferences()};
}

bool QuickTimeCounts::operator==(const QuickTimeCounts& other) const { return Tied(*this) == Tied(other); }

std::ostream& operator<<(std::ostream& out, const QuickTimeCounts& c) {
  return out << c.movies << " movies, " << c.handles << " handles, " << c.pointers << " pointers, " << c.components
             << " component instances, " << c.files << " open files, " << c.userDataLists << " user data lists, "
             << c.callBacks << " callbacks, " << c.soundChannels << " sound channels, " << c.metadataReferences
             << " metadata references";
}

void QTPluginTest::SetUp() {
  qttest::reset();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  qttest::setPreferencesFolder(
      qtfixtures::Scratch(std::string("preferences of ") + test->test_suite_name() + "." + test->name()));
  atStart_ = QuickTimeCounts::Now();
  PluginTest::SetUp();
  LoadMovieOpener();
}

void QTPluginTest::TearDown() {
  PluginTest::TearDown();
  ExpectQuickTimeAsAtStart();
  qttest::reset();
}

void QTPluginTest::LoadMovieOpener() const {
  rbhost::Host::current().load(rbhost::testing::PluginPath("KZVQuickTimePlugin"));
  for (const std::string& companion : companions_) rbhost::Host::current().load(rbhost::testing::PluginPath(companion));
}

void QTPluginTest::ExpectQuickTimeAsAtStart() {
  EXPECT_EQ(QuickTimeCounts::Now(), atStart_) << "what of QuickTime is alive";
}

Value QTPluginTest::MovieOf(const qttest::MovieSpec& spec) {
  const auto movie = static_cast<int32_t>(reinterpret_cast<intptr_t>(qttest::makeMovie(spec)));
  std::vector<Value> args = {movie};
  return host().callGlobal("OpenMovieHandleKZV", args);
}

void QTPluginTest::SweepAll(const std::string& name, const Operation& operation) {
  unsigned runs = 0;
  const auto prepare = [&] {
    {
      SCOPED_TRACE("left by the run before this one");
      ExpectQuickTimeAsAtStart();
    }
    qttest::reset();
    qttest::setPreferencesFolder(qtfixtures::Scratch(name + " preferences " + std::to_string(++runs)));
    win32test::useVirtualClock(1000);
    LoadMovieOpener();
  };
  const rbhost::testing::SweepCounts counts = Sweep(name, operation, prepare);
  EXPECT_GT(counts.of("QuickTime call"), 0u) << name << ": the sweep reached no QuickTime operation";
  ExpectQuickTimeAsAtStart();
}

qttest::MovieSpec VideoMovie(long frames) {
  qttest::TrackSpec video;
  video.samples = frames;
  return {600, {video}, {}};
}

}  // namespace qtplugintest
