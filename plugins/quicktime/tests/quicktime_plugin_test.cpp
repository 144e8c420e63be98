#include "quicktime_plugin_test.h"

#include <algorithm>
#include <cctype>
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
  preferencesFolder_ =
      qtfixtures::Scratch(std::string("preferences of ") + test->test_suite_name() + "." + test->name());
  qttest::setPreferencesFolder(preferencesFolder_);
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

OSType FormatOf(Media media) {
  Handle description = NewHandle(0);
  GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(description));
  const OSType format =
      GetHandleSize(description) >= 16 ? reinterpret_cast<SampleDescription*>(*description)->dataFormat : 0;
  DisposeHandle(description);
  return format;
}

namespace {

// ffprobe writes a tag of four printable characters as they are ("raw ", "tmcd"); it writes
// a numeric one, as imported files have, as numbers in brackets.
bool IsFourCharacters(const std::string& tag) {
  return tag.size() == 4 && std::all_of(tag.begin(), tag.end(), [](unsigned char c) { return std::isprint(c); });
}

}  // namespace

void ExpectAsProbed(Movie movie, const std::string& path) {
  ASSERT_NE(movie, nullptr);
  const qtfixtures::Probe probe = qtfixtures::ProbeFile(path);
  ASSERT_EQ(GetMovieTrackCount(movie), static_cast<long>(probe.streams.size()));
  const double scale = GetMovieTimeScale(movie);
  EXPECT_NEAR(GetMovieDuration(movie) / scale, probe.duration, 1.0 / scale);
  for (size_t i = 0; i < probe.streams.size(); ++i) {
    SCOPED_TRACE("track " + std::to_string(i + 1));
    const qtfixtures::Stream& stream = probe.streams[i];
    const Media media = GetTrackMedia(GetMovieIndTrack(movie, static_cast<long>(i + 1)));
    OSType type = 0;
    GetMediaHandlerDescription(media, &type, nullptr, nullptr);
    // A data stream's tag is its media type too: time code and text tracks.
    const std::string expected = stream.type == "video"                       ? "vide"
                                 : stream.type == "audio"                     ? "soun"
                                 : stream.tag == "tmcd" || stream.tag == "text" ? stream.tag
                                                                                : "";
    if (!expected.empty()) {
      EXPECT_EQ(type, Code(expected));
    }
    if (IsFourCharacters(stream.tag)) {
      EXPECT_EQ(FormatOf(media), Code(stream.tag)) << "the sample description's format is ffprobe's tag";
    }
  }
}

}  // namespace kzvqt
