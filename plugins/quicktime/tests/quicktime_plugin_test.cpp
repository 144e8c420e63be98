/*
 * Counts the QuickTime objects alive before the base fixture sets up and again after it has torn
 * down, so a test that leaves one behind fails by itself. The helpers build movies in memory and
 * hand them to the plug-in, pack four-character codes, and compare an opened movie with a probe of
 * its file.
 */
#include "quicktime_plugin_test.h"

#include <sstream>

namespace kzvqt {

QuickTimeCounts QuickTimeCounts::Now() {
  return {qttest::liveMovies(), qttest::liveHandles(), qttest::liveComponentInstances(), qttest::openFiles(),
          qttest::liveTextObjects()};
}

bool QuickTimeCounts::operator==(const QuickTimeCounts& other) const {
  return movies == other.movies && handles == other.handles && components == other.components &&
         files == other.files && texts == other.texts;
}

std::string Describe(const QuickTimeCounts& counts) {
  std::ostringstream out;
  out << counts.movies << " movies, " << counts.handles << " handles, " << counts.components << " components, "
      << counts.files << " files, " << counts.texts << " texts";
  return out.str();
}

void QuickTimePluginTest::SetUp() {
  qttest::reset();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test name together make the folder, so no preference stored by one test is read by
  // another.
  qttest::setPreferencesFolder(
      qtfixtures::Scratch(std::string("preferences of ") + test->test_suite_name() + "." + test->name()));
  atStart_ = QuickTimeCounts::Now();
  PluginTest::SetUp();
}

void QuickTimePluginTest::TearDown() {
  PluginTest::TearDown();
  // Comes after the base TearDown, so that what it releases is no longer counted, and before the
  // reset.
  ExpectQuickTimeAsAtStart();
  qttest::reset();
}

void QuickTimePluginTest::ExpectQuickTimeAsAtStart() {
  const QuickTimeCounts now = QuickTimeCounts::Now();
  EXPECT_TRUE(now == atStart_) << "QuickTime has " << Describe(now) << " alive, against " << Describe(atStart_);
}

Value QuickTimePluginTest::MovieOf(const qttest::MovieSpec& spec) {
  // The movie travels as a 32-bit integer, so its address has to fit in one.
  return Global("OpenMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(qttest::makeMovie(spec)))});
}

OSType Code(const std::string& text) {
  OSType code = 0;
  // Short text is padded with spaces and anything past four bytes is ignored: "so" gives
  // 0x736F2020. The cast keeps a byte above 127 from spreading its sign over the bytes already
  // packed.
  for (size_t i = 0; i < 4; ++i) code = code << 8 | static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
  return code;
}

void ExpectAsProbed(Movie movie, const std::string& path) {
  ASSERT_NE(movie, nullptr);
  const qtfixtures::Probe probe = qtfixtures::ProbeFile(path);
  ASSERT_EQ(GetMovieTrackCount(movie), static_cast<long>(probe.streams.size()));
  const double scale = GetMovieTimeScale(movie);
  // The duration may differ by one unit of the movie's time scale, the finest step it can express.
  EXPECT_NEAR(GetMovieDuration(movie) / scale, probe.duration, 1.0 / scale);
  for (size_t i = 0; i < probe.streams.size(); ++i) {
    OSType type = 0;
    GetMediaHandlerDescription(GetTrackMedia(GetMovieIndTrack(movie, static_cast<long>(i + 1))), &type, nullptr,
                               nullptr);
    // Streams of other kinds get no expected type and count only towards the number of tracks.
    const std::string expected = probe.streams[i].type == "video"   ? "vide"
                                 : probe.streams[i].type == "audio" ? "soun"
                                                                    : "";
    if (!expected.empty()) {
      EXPECT_EQ(type, Code(expected)) << "track " << i + 1;
    }
  }
}

}  // namespace kzvqt
