// Tracks of movies ffmpeg made, read through the host and checked against what ffprobe, the
// independent witness, says of the same files: each track's media type, its description's
// codec, dimensions, channels, rate and bits, its duration and where its samples start,
// and the chapter texts.
#include <cmath>
#include <fstream>

#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

using qtfixtures::Json;

class TracksPeersTest : public QTMovieTest {
 protected:
  Value TrackOf(const Value& movie, int32_t index) { return Call(movie, "GetTrackIndexKZV", {index}); }
  // Each track of the file against its stream.
  void ExpectTracksAsFfprobeSays(const std::string& path);
};

// PNG video, mu-law sound and a text track of subtitles.
std::string MoreTracks() {
  const std::string subtitles = qtfixtures::Scratch("subtitles.srt");
  std::ofstream(subtitles) << "1\n00:00:00,000 --> 00:00:00,500\nOne\n\n2\n00:00:00,500 --> 00:00:01,000\nTwo\n";
  return qtfixtures::MadeByFfmpeg("more_tracks.mov",
                                  "-f lavfi -i testsrc=size=48x16:rate=10:duration=1 -f lavfi -i "
                                  "sine=frequency=440:sample_rate=11025:duration=1 -ac 2 -i '" +
                                      subtitles + "' -map 0 -map 1 -map 2 -c:v png -c:a pcm_mulaw -c:s mov_text");
}

// Video and sound that start half a second into the movie: an empty edit before each.
std::string LateTracks() {
  return qtfixtures::MadeByFfmpeg("late_tracks.mov",
                                  "-f lavfi -i testsrc=size=32x24:rate=10:duration=1 -f lavfi -i "
                                  "sine=frequency=440:sample_rate=8000:duration=1 -c:v mjpeg -pix_fmt yuvj420p "
                                  "-c:a pcm_s16be -output_ts_offset 0.5");
}

std::string MediaTypeOfStream(const Json& stream) {
  const std::string type = stream["codec_type"].text();
  const std::string tag = stream["codec_tag_string"].text();
  if (type == "video") return "vide";
  if (type == "audio") return "soun";
  if (tag == "tmcd") return "tmcd";
  return "text";  // chapters and subtitles
}

void TracksPeersTest::ExpectTracksAsFfprobeSays(const std::string& path) {
  const Json probe = qtfixtures::ProbeJson(path);
  const std::vector<Json>& streams = probe["streams"].elements();
  ASSERT_FALSE(streams.empty()) << path;
  const Value movie = MovieOfFile(path);
  ASSERT_FALSE(movie.isNil()) << path;
  const int32_t scale = Call(movie, "TimeScaleKZV").integer();
  ASSERT_EQ(Call(movie, "TrackCountKZV").integer(), static_cast<int32_t>(streams.size()));
  for (size_t i = 0; i < streams.size(); ++i) {
    const Json& stream = streams[i];
    const Value track = TrackOf(movie, static_cast<int32_t>(i + 1));
    SCOPED_TRACE("track " + std::to_string(i + 1) + ", " + stream["codec_tag_string"].text());
    const std::string mediaType = Call(track, "MediaType").text();
    EXPECT_EQ(mediaType, MediaTypeOfStream(stream));
    EXPECT_NEAR(Call(track, "Duration").integer() / double(scale),
                stream["start_time"].number() + stream["duration"].number(), 1.0 / scale);
    EXPECT_NEAR(Get(track, "TimeOffset").integer() / double(scale), stream["start_time"].number(), 1.0 / scale);
    // The first sample shows where ffprobe's stream starts.
    std::vector<Value> next = {0, 0};
    host().call(track, "NextInterestingTimeKZV", next);
    EXPECT_NEAR(next[0].integer() / double(scale), stream["start_time"].number(), 1.0 / scale);

    const Value description = Call(track, "MediaSampleDescription", {1});
    ASSERT_FALSE(description.isNil());
    EXPECT_EQ(Get(description, "CodecType").text(), stream["codec_tag_string"].text());
    if (mediaType == "vide") {
      EXPECT_EQ(Get(description, "Width").integer(), stream["width"].integer());
      EXPECT_EQ(Get(description, "Height").integer(), stream["height"].integer());
      EXPECT_EQ(Call(track, "Width").integer(), stream["width"].integer());
      EXPECT_EQ(Call(track, "Height").integer(), stream["height"].integer());
      // The depth ffmpeg writes for the pixel formats of these files: 24 for colour without alpha.
      const std::string pixels = stream["pix_fmt"].text();
      ASSERT_TRUE(pixels == "rgb24" || pixels == "yuv420p" || pixels == "yuvj420p") << pixels;
      EXPECT_EQ(Get(description, "Depth").integer(), 24) << pixels;
    } else if (mediaType == "soun") {
      EXPECT_EQ(Get(description, "ChannelCount").integer(), stream["channels"].integer());
      EXPECT_EQ(Get(description, "SampleRate").number(), stream["sample_rate"].number());
      // The record's sample size is the real one for 16-bit integer PCM; for the formats a
      // sound description of version 1 or more tells more of (floating point, mu-law,
      // compressed) it is 16, as the files hold it.
      const std::string tag = stream["codec_tag_string"].text();
      const bool integerPCM = tag == "twos" || tag == "sowt";
      EXPECT_EQ(Get(description, "SampleSize").integer(), integerPCM ? stream["bits_per_sample"].integer() : 16);
      std::vector<Value> meters = {0, 0, 0};
      host().call(track, "SoundLevelMeterInfo", meters);
      EXPECT_EQ(meters[0].integer(), stream["channels"].integer());
    } else if (mediaType == "text") {
      EXPECT_FALSE(Call(track, "MediaTextSampleDescription", {1}).isNil());
    }
  }
}

TEST_F(TracksPeersTest, ManyTracks) { ExpectTracksAsFfprobeSays(qtfixtures::ManyTracks()); }

TEST_F(TracksPeersTest, PngMuLawAndSubtitles) { ExpectTracksAsFfprobeSays(MoreTracks()); }

TEST_F(TracksPeersTest, TracksThatStartLate) { ExpectTracksAsFfprobeSays(LateTracks()); }

// ffmpeg writes the chapters as a text track the other tracks refer to.
TEST_F(TracksPeersTest, ChapterTextsAreFfprobesChapterTitles) {
  const std::string path = qtfixtures::ManyTracks();
  const Json chapters = qtfixtures::ProbeChapters(path);
  ASSERT_GE(chapters.size(), 2u);
  const Value movie = MovieOfFile(path);
  ASSERT_TRUE(Call(movie, "HasQTChapterTrackKZV").boolean());
  const Value track = Call(movie, "ChapterTrackKZV");
  ASSERT_FALSE(track.isNil());
  EXPECT_TRUE(Call(track, "IsChapterTrack").boolean());
  EXPECT_EQ(Call(track, "MediaType").text(), "text");
  const int32_t scale = Call(movie, "TimeScaleKZV").integer();
  for (const Json& chapter : chapters.elements()) {
    const double start = chapter["start_time"].number(), end = chapter["end_time"].number();
    for (const double at : {start, (start + end) / 2}) {
      const auto time = static_cast<int32_t>(std::lround(at * scale));
      EXPECT_EQ(Call(track, "ChapterText", {time}).text(), chapter["tags"]["title"].text()) << at;
    }
  }
}

}  // namespace
}  // namespace kzvqtmovie
