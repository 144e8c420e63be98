#include "qt_core_test.h"

namespace kzvqtcore {

QuickTimeCounts QuickTimeNow() {
  return {qttest::liveMovies(),    qttest::liveHandles(),       qttest::liveUserDataLists(),
          qttest::liveCallBacks(), qttest::liveSoundChannels(), qttest::liveComponentInstances(),
          qttest::livePointers()};
}

void QTCoreTest::SetUp() {
  qttest::reset();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  qttest::setPreferencesFolder(
      qtfixtures::Scratch(std::string("preferences of ") + test->test_suite_name() + "." + test->name()));
  atStart_ = QuickTimeNow();
  PluginTest::SetUp();
  win32test::useVirtualClock(1000);
  LoadMovieOpener();
}

void QTCoreTest::TearDown() {
  PluginTest::TearDown();
  ExpectQuickTimeAsAtStart();
  qttest::reset();
  win32test::useRealClock();
}

void QTCoreTest::LoadMovieOpener() { rbhost::Host::current().load(rbhost::testing::PluginPath("KZVQuickTimePlugin")); }

void QTCoreTest::ExpectQuickTimeAsAtStart() {
  EXPECT_EQ(QuickTimeNow(), atStart_)
      << "QuickTime's movies, handles, user data lists, callbacks, sound channels, component instances and pointers";
}

Value QTCoreTest::MovieOf(const qttest::MovieSpec& spec) {
  const auto movie = static_cast<int32_t>(reinterpret_cast<intptr_t>(qttest::makeMovie(spec)));
  std::vector<Value> args = {movie};
  return host().callGlobal("OpenMovieHandleKZV", args);
}

qttest::MovieSpec VideoMovie(long frames) {
  qttest::TrackSpec video;
  video.samples = frames;
  return {600, {video}, {}};
}

}  // namespace kzvqtcore
