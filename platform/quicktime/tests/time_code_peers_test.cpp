// ffprobe, the independent witness, reads the time code of a movie our QuickTime gave a
// time code track and flattened: the timecode and the source's name; our reader finds the
// same in the file, and how the time code is shown.
#include <cstring>
#include <string>

#include <fixtures.h>

#include "movie_saving.h"
#include "quicktime_test.h"
#include "time_code_tracks.h"

namespace {

using namespace timecodetracks;
using TimeCodePeersTest = QuickTimeTest;

TEST_F(TimeCodePeersTest, FfprobeReadsTheTimeCodeOfAFlattenedMovie) {
  const struct {
    TimeCodeDef definition;
    TimeCodeRecord start;
    const char* text;
  } kCases[] = {
      {kDrop, Time(10, 59, 59, 29), "10:59:59;29"},
      {kNonDrop, Time(23, 59, 59, 24), "23:59:59:24"},
      {kDrop, Time(25, 1, 2, 3), "01:01:02;03"},  // past the 24-hour wrap
      {kNonDrop, Time(24, 0, 0, 0), "00:00:00:00"},
  };
  int n = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Movie movie = qttest::makeMovie(ThreeTrackSpec());
    const Track made = AddTimeCodeTrack(movie, c.definition, c.start, "Tape 2");
    TCTextOptions shown = {4, 1, 18, 0, {0x1111, 0x2222, 0x3333}, {0, 0, 0x8080}};
    EXPECT_EQ(TCSetDisplayOptions(GetMediaHandler(GetTrackMedia(made)), &shown), noErr);
    const std::string path = qtfixtures::Scratch("time code " + std::to_string(++n) + ".mov");
    ASSERT_EQ(moviesaving::Flatten(movie, path), noErr);
    DisposeMovie(movie);

    const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
    std::string timecode = "(none)";
    std::string reel = "(none)";
    for (const qtfixtures::Json& stream : probe["streams"].elements()) {
      if (stream["codec_tag_string"].text() != "tmcd") continue;
      timecode = stream["tags"]["timecode"].text();
      reel = stream["tags"]["reel_name"].text();
    }
    EXPECT_EQ(timecode, c.text);
    EXPECT_EQ(reel, "Tape 2");

    Movie read = OpenMovie(path);
    ASSERT_NE(read, nullptr);
    Track track = GetMovieIndTrackType(read, 1, kTimeCode, movieTrackMediaType);
    ASSERT_NE(track, nullptr);
    Track video = GetMovieIndTrackType(read, 1, FOUR_CHAR_CODE("vide"), movieTrackMediaType);
    EXPECT_EQ(GetTrackReference(video, kTimeCode, 1), track);
    MediaHandler handler = GetMediaHandler(GetTrackMedia(track));
    TimeCodeDef definition{};
    TimeCodeRecord record{};
    UserData source = nullptr;
    ASSERT_EQ(TCGetCurrentTimeCode(handler, nullptr, &definition, &record, &source), noErr);
    EXPECT_EQ(Text(handler, definition, record), c.text);
    EXPECT_EQ(SourceName(source), "Tape 2");
    DisposeUserData(source);
    TCTextOptions read_options{};
    EXPECT_EQ(TCGetDisplayOptions(handler, &read_options), noErr);
    EXPECT_EQ(std::memcmp(&read_options, &shown, sizeof shown), 0) << "the text as the file keeps it";
    DisposeMovie(read);
  }
}

}  // namespace
