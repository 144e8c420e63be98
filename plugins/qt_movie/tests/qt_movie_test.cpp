#include "qt_movie_test.h"

namespace kzvqtmovie {

QuickTimeCounts QuickTimeNow() {
  return {qttest::liveMovies(), qttest::liveHandles(), qttest::liveComponentInstances(), qttest::openFiles(),
          qttest::liveMetaDataReferences()};
}

void QTMovieTest::SetUp() {
  qttest::reset();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  qttest::setPreferencesFolder(
      qtfixtures::Scratch(std::string("preferences of ") + test->test_suite_name() + "." + test->name()));
  atStart_ = QuickTimeNow();
  PluginTest::SetUp();
  LoadMovieOpener();
}

void QTMovieTest::TearDown() {
  PluginTest::TearDown();
  ExpectQuickTimeAsAtStart();
  qttest::reset();
}

void QTMovieTest::LoadMovieOpener() { rbhost::Host::current().load(rbhost::testing::PluginPath("KZVQuickTimePlugin")); }

void QTMovieTest::ExpectQuickTimeAsAtStart() {
  const QuickTimeCounts now = QuickTimeNow();
  EXPECT_EQ(now, atStart_) << "QuickTime's movies, handles, component instances, open files and metadata references";
}

Value QTMovieTest::MovieOf(const qttest::MovieSpec& spec) {
  const auto movie = static_cast<int32_t>(reinterpret_cast<intptr_t>(qttest::makeMovie(spec)));
  std::vector<Value> args = {movie};
  return host().callGlobal("OpenMovieHandleKZV", args);
}

qttest::MovieSpec VideoMovie(long frames) {
  qttest::TrackSpec video;
  video.samples = frames;
  return {600, {video}, {}};
}

}  // namespace kzvqtmovie
