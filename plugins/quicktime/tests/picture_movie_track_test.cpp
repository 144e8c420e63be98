// QTPictureMovieTrackKZV: a video track made in a movie from host pictures -- its defaults,
// the frame durations, what it refuses, CloseTrack's insertions, the codecs, the offscreen
// it keeps or releases, and ten frames of each codec flattened and decoded by ffmpeg into
// the pictures they were.
#include <quicktime_test_control.h>

#include <string>
#include <vector>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

constexpr int32_t kWidth = 12;
constexpr int32_t kHeight = 8;

class PictureMovieTrackTest : public QuickTimePluginTest {
 protected:
  void SetUp() override {
    QuickTimePluginTest::SetUp();
    worldsAtStart_ = qttest::liveGraphicsWorlds();
  }
  void TearDown() override {
    EXPECT_EQ(qttest::liveGraphicsWorlds(), worldsAtStart_) << "graphics worlds left";
    QuickTimePluginTest::TearDown();
  }

  Value NewTrack() { return Value(host().newObject("QTPictureMovieTrackKZV")); }
  // A new, empty movie the program may edit.
  Value EmptyMovie() {
    return Global("OpenEditableMovieHandleKZV", {static_cast<int32_t>(reinterpret_cast<intptr_t>(NewMovie(0)))});
  }
  int32_t Integer(const Value& track, const char* property) { return host().get(track, property).integer(); }
  Media MediaOf(const Value& track) { return reinterpret_cast<Media>(Integer(track, "MediaHandle")); }
  // Closes the object and disposes of the offscreen it kept.
  void Finish(const Value& track) {
    const int32_t world = Integer(track, "GWorld");
    Call(track, "Close");
    if (world != 0) DisposeGWorld(reinterpret_cast<GWorldPtr>(world));
  }

  // Frame `index` of a pattern that changes from frame to frame: bars and a moving square.
  ObjectRef Frame(int index) {
    ObjectRef picture = host().newPicture(kWidth, kHeight, 32);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool square = x >= index && x < index + 3 && y >= 2 && y < 5;
        const uint32_t colour = square ? 0xFFFF00 : static_cast<uint32_t>(x * 20) << 16 | (y * 30) << 8 | index * 25;
        host().setPicturePixel(picture, x, y, colour);
      }
    }
    return picture;
  }
  // The picture as ffmpeg gives rgb24 frames.
  std::string Rgb(const ObjectRef& picture) {
    std::string rgb;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t colour = host().picturePixel(picture, x, y);
        rgb += {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8), static_cast<char>(colour)};
      }
    }
    return rgb;
  }

  size_t worldsAtStart_ = 0;
};

TEST_F(PictureMovieTrackTest, ANewObjectHasItsDefaults) {
  const Value track = NewTrack();
  EXPECT_EQ(Integer(track, "Quality"), 512);
  EXPECT_EQ(Integer(track, "Depth"), 32);
  EXPECT_EQ(Integer(track, "TimeScale"), 600);
  EXPECT_EQ(host().get(track, "CompressionCodec").text(), "rle ");
  EXPECT_EQ(host().get(track, "FrameDuration").number(), 1.0);
  EXPECT_TRUE(host().get(track, "Movie").isNil());
  EXPECT_FALSE(host().get(track, "ReleaseGWorld").boolean());
  for (const char* property : {"TrackHandle", "MediaHandle", "Lasterror", "Width", "Height", "GWorld"}) {
    EXPECT_EQ(Integer(track, property), 0) << property;
  }
}

// A frame of 0 units is one our QuickTime's media take no sample of.
TEST_F(PictureMovieTrackTest, EachFrameLastsTheTimeScaleTimesTheFrameDuration) {
  const struct {
    double seconds;
    int32_t scale;
    TimeValue units;
    int32_t result;
  } cases[] = {{1.0, 600, 600, noErr}, {0.5, 600, 300, noErr}, {0.001, 600, 0, paramErr}, {0.04, 1000, 40, noErr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s at " << c.scale);
    const Value movie = EmptyMovie();
    const Value track = NewTrack();
    host().set(track, "FrameDuration", Value(c.seconds));
    host().set(track, "TimeScale", Value(c.scale));
    host().set(track, "ReleaseGWorld", Value(true));
    ASSERT_TRUE(Call(track, "CreateTrack", {movie, Value(kWidth), Value(kHeight)}).boolean());
    for (int i = 0; i < 2; ++i) {
      Call(track, "AddPicture", {Value(Frame(i))});
      EXPECT_EQ(Integer(track, "Lasterror"), c.result);
    }
    const Media media = MediaOf(track);
    EXPECT_EQ(GetMediaTimeScale(media), c.scale);
    EXPECT_EQ(GetMediaSampleCount(media), c.result == noErr ? 2 : 0);
    EXPECT_EQ(GetMediaDuration(media), 2 * c.units);
    Call(track, "Close");
  }
}

TEST_F(PictureMovieTrackTest, NoPictureIsAddedWithoutAReadyTrack) {
  const Value track = NewTrack();
  Call(track, "AddPicture", {Value(Frame(0))});
  EXPECT_EQ(Integer(track, "Lasterror"), -1) << "before CreateTrack";
  Call(track, "CloseTrack");
  EXPECT_EQ(Integer(track, "Lasterror"), -1) << "no media to close";

  const Value movie = EmptyMovie();
  host().set(track, "ReleaseGWorld", Value(true));
  ASSERT_TRUE(Call(track, "CreateTrack", {movie, Value(kWidth), Value(kHeight)}).boolean());
  Call(track, "AddPicture", {Value()});
  EXPECT_EQ(Integer(track, "Lasterror"), -1) << "a nil picture";
  Call(track, "CloseTrack");
  EXPECT_EQ(Integer(track, "GWorld"), 0) << "released";
  Call(track, "AddPicture", {Value(Frame(0))});
  EXPECT_EQ(Integer(track, "Lasterror"), -1) << "after CloseTrack";
  EXPECT_EQ(GetMediaSampleCount(MediaOf(track)), 0);
}

TEST_F(PictureMovieTrackTest, ANilMovieMakesNoTrack) {
  const Value track = NewTrack();
  EXPECT_FALSE(Call(track, "CreateTrack", {Value(), Value(kWidth), Value(kHeight)}).boolean());
  EXPECT_EQ(Integer(track, "Lasterror"), -1);
  EXPECT_TRUE(host().get(track, "Movie").isNil());
  EXPECT_EQ(Integer(track, "Width"), 0);
}

// A failing step leaves what the steps before it made; the next CreateTrack starts over.
TEST_F(PictureMovieTrackTest, CreateTrackStopsAtTheFirstFailingStep) {
  const struct {
    const char* what;
    int32_t depth;
    const char* codec;
    int32_t error;
    bool offscreenLeft;
  } cases[] = {{"a depth no offscreen has", 8, "rle ", cDepthErr, false},
               {"no such codec", 32, "zzzz", noCodecErr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Value movie = EmptyMovie();
    const Value track = NewTrack();
    host().set(track, "Depth", Value(c.depth));
    host().set(track, "CompressionCodec", Text(c.codec));
    EXPECT_FALSE(Call(track, "CreateTrack", {movie, Value(kWidth), Value(kHeight)}).boolean());
    EXPECT_EQ(Integer(track, "Lasterror"), c.error);
    EXPECT_NE(Integer(track, "TrackHandle"), 0);
    EXPECT_NE(Integer(track, "MediaHandle"), 0);
    EXPECT_EQ(host().get(track, "Movie").object(), movie.object());
    EXPECT_EQ(Integer(track, "GWorld") != 0, c.offscreenLeft);
    Call(track, "AddPicture", {Value(Frame(0))});
    EXPECT_EQ(Integer(track, "Lasterror"), -1);
    host().set(track, "Depth", Value(int32_t{32}));
    host().set(track, "CompressionCodec", Text("raw "));
    host().set(track, "ReleaseGWorld", Value(true));  // the offscreen the failure left goes with the reset
    EXPECT_TRUE(Call(track, "CreateTrack", {movie, Value(kWidth), Value(kHeight)}).boolean());
    EXPECT_EQ(GetMovieTrackCount(QuickTimeMovieOf(movie)), 2);
    EXPECT_EQ(qttest::liveGraphicsWorlds(), worldsAtStart_ + 1);
    EXPECT_EQ(host().get(track, "ReleaseGWorld").boolean(), !c.offscreenLeft) << "cleared once used";
    Finish(track);
  }
}

TEST_F(PictureMovieTrackTest, CloseTrackTwiceInsertsTheMediaTwice) {
  const Value movie = EmptyMovie();
  const Value track = NewTrack();
  ASSERT_TRUE(Call(track, "CreateTrack", {movie, Value(kWidth), Value(kHeight)}).boolean());
  for (int i = 0; i < 3; ++i) Call(track, "AddPicture", {Value(Frame(i))});
  const Track made = reinterpret_cast<Track>(Integer(track, "TrackHandle"));
  Call(track, "CloseTrack");
  EXPECT_EQ(Integer(track, "Lasterror"), noErr);
  EXPECT_EQ(GetTrackDuration(made), 1800);
  EXPECT_NE(Integer(track, "GWorld"), 0) << "kept: ReleaseGWorld is false";
  Call(track, "CloseTrack");
  EXPECT_EQ(Integer(track, "Lasterror"), noErr);
  EXPECT_EQ(GetTrackDuration(made), 3600) << "the media's duration inserted once more";
  EXPECT_EQ(GetMovieDuration(QuickTimeMovieOf(movie)), 3600);
  Finish(track);
  EXPECT_TRUE(host().get(track, "Movie").isNil());
  EXPECT_TRUE(host().get(track, "CompressionCodec").isNil());
}

// Ten frames of each codec (nil standing for 'rle '), flattened, decode with ffmpeg into
// the pictures they were.
TEST_F(PictureMovieTrackTest, FramesOfEachCodecDecodeAsThePicturesWere) {
  const struct {
    const char* codec;  // nil: none set
    const char* format;
  } cases[] = {{"raw ", "raw "}, {"rle ", "rle "}, {nullptr, "rle "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codec != nullptr ? c.codec : "nil");
    const Value movie = EmptyMovie();
    const Value track = NewTrack();
    host().set(track, "CompressionCodec", c.codec != nullptr ? Text(c.codec) : Value());
    host().set(track, "ReleaseGWorld", Value(true));
    ASSERT_TRUE(Call(track, "CreateTrack", {movie, Value(kWidth), Value(kHeight)}).boolean());
    host().set(track, "FrameDuration", Value(0.1));
    std::vector<std::string> pictures;
    for (int i = 0; i < 10; ++i) {
      const ObjectRef picture = Frame(i);
      pictures.push_back(Rgb(picture));
      Call(track, "AddPicture", {Value(picture)});
      ASSERT_EQ(Integer(track, "Lasterror"), noErr);
    }
    Call(track, "CloseTrack");
    ASSERT_EQ(Integer(track, "Lasterror"), noErr);
    EXPECT_EQ(FormatOf(MediaOf(track)), Code(c.format));
    const std::string path = qtfixtures::Scratch(std::string("pictures ") + c.format + ".mov");
    FSSpec spec{};
    NativePathNameToFSSpec(const_cast<char*>(path.c_str()), &spec, 0);
    FlattenMovie(QuickTimeMovieOf(movie), 0, &spec, Code("TVOD"), -1, createMovieFileDeleteCurFile, nullptr, nullptr);
    ASSERT_EQ(GetMoviesError(), noErr);
    const std::string decoded =
        qtfixtures::FfmpegOutput("-i '" + path + "' -map 0:v:0 -f rawvideo -pix_fmt rgb24 -");
    std::string expected;
    for (const std::string& picture : pictures) expected += picture;
    EXPECT_EQ(decoded.size(), expected.size());
    EXPECT_TRUE(decoded == expected) << "the frames differ from the pictures";
    Call(track, "Close");
  }
}

TEST_F(PictureMovieTrackTest, TheOffscreenGoesOnlyWhenReleaseGWorldIsSet) {
  for (bool release : {false, true}) {
    SCOPED_TRACE(release ? "released" : "kept");
    const Value movie = EmptyMovie();
    const Value track = NewTrack();
    ASSERT_TRUE(Call(track, "CreateTrack", {movie, Value(kWidth), Value(kHeight)}).boolean());
    const int32_t world = Integer(track, "GWorld");
    EXPECT_NE(world, 0);
    host().set(track, "ReleaseGWorld", Value(release));
    Call(track, "Close");
    EXPECT_EQ(Integer(track, "GWorld"), release ? 0 : world);
    EXPECT_EQ(qttest::liveGraphicsWorlds(), worldsAtStart_ + (release ? 0 : 1));
    EXPECT_FALSE(host().get(track, "ReleaseGWorld").boolean());
    if (!release) DisposeGWorld(reinterpret_cast<GWorldPtr>(world));
  }
}

}  // namespace
}  // namespace kzvqt
