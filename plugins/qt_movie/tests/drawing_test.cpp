// Drawing a movie into QuickTime graphics worlds (the draw forms for a while, the show
// forms from then on, into a rectangle or the movie's own box), the movie box, and
// pictures of a movie at a time and its poster, saved as .bmp files that ffmpeg reads as
// the frames it decodes.
#include <cstring>
#include <fstream>

#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

class DrawingTest : public QTMovieTest {
 protected:
  void TearDown() override {
    for (GWorldPtr world : worlds_) DisposeGWorld(world);
    QTMovieTest::TearDown();
  }
  // A 32-bit graphics world of that size, its pixels zero.
  GWorldPtr NewWorld(short width, short height) {
    const Rect bounds{0, 0, height, width};
    GWorldPtr world = nullptr;
    EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    worlds_.push_back(world);
    return world;
  }
  static int32_t HandleOf(GWorldPtr world) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(world)); }
  // A pixel of the world as 0xAARRGGBB: alpha 0 where nothing was drawn.
  static uint32_t PixelOf(GWorldPtr world, int x, int y) {
    const PixMapHandle pixels = GetGWorldPixMap(world);
    LockPixels(pixels);
    const auto* at = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pixels)) +
                     static_cast<size_t>(GetPixRowBytes(pixels)) * y + 4 * x;
    const uint32_t pixel = uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
    UnlockPixels(pixels);
    return pixel;
  }
  // Whether the world shows the picture from (left, top) on, opaque.
  ::testing::AssertionResult ShowsPicture(GWorldPtr world, const Value& picture, int left = 0, int top = 0) {
    const ObjectRef& object = picture.object();
    for (int y = 0; y < host().pictureHeight(object); ++y) {
      for (int x = 0; x < host().pictureWidth(object); ++x) {
        const uint32_t expected = 0xFF000000 | host().picturePixel(object, x, y);
        if (PixelOf(world, left + x, top + y) != expected) {
          return ::testing::AssertionFailure()
                 << "at " << x << ", " << y << ": " << std::hex << PixelOf(world, left + x, top + y)
                 << " where the picture has " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  CGrafPtr WorldOf(const Value& movie) {
    CGrafPtr port = nullptr;
    GetMovieGWorld(QuickTimeMovieOf(movie), &port, nullptr);
    return port;
  }

 private:
  std::vector<GWorldPtr> worlds_;
};

// A second of 32 × 24 frames at 10 a second, 1000 units a second.
TEST_F(DrawingTest, DrawAndShowFormsInGraphicsWorlds) {
  const Value movie = MovieOfFile(qtfixtures::Simple());
  const Value first = Call(movie, "MoviePictureFramesKZV", {0.0});
  ASSERT_FALSE(first.isNil());
  const CGrafPtr before = WorldOf(movie);
  GrafPtr port = nullptr;
  GetPort(&port);
  const GWorldPtr world = NewWorld(32, 24);

  EXPECT_EQ(Call(movie, "DrawMovieGWorldKZV", {0}).integer(), -1) << "no graphics world";
  EXPECT_EQ(Call(EmptyMovie(), "DrawMovieGWorldKZV", {HandleOf(world)}).integer(), -2) << "no movie";
  EXPECT_EQ(Call(EmptyMovie(), "ShowMovieGWorldIntoRectKZV", {HandleOf(world), 0, 0, 8, 8}).integer(), -2);
  EXPECT_EQ(PixelOf(world, 0, 0), 0u) << "nothing drawn";

  EXPECT_EQ(Call(movie, "DrawMovieGWorldKZV", {HandleOf(world)}).integer(), noErr);
  EXPECT_TRUE(ShowsPicture(world, first));
  EXPECT_EQ(WorldOf(movie), before) << "after the draw form the movie draws where it drew before";

  const GWorldPtr shown = NewWorld(32, 24);
  EXPECT_EQ(Call(movie, "ShowMovieGWorldKZV", {HandleOf(shown)}).integer(), noErr);
  EXPECT_TRUE(ShowsPicture(shown, first));
  EXPECT_EQ(WorldOf(movie), shown) << "after the show form it keeps drawing there";
  Set(movie, "TimeKZV", 500);
  MoviesTask(QuickTimeMovieOf(movie), 0);
  EXPECT_TRUE(ShowsPicture(shown, Call(movie, "MoviePictureKZV", {0.5}))) << "its idle time draws there";
  GrafPtr after = nullptr;
  GetPort(&after);
  EXPECT_EQ(after, port) << "the current port is as it was";
}

// Updated while it plays, a movie draws the frame of its time by the clock.
TEST_F(DrawingTest, APlayingMovieDrawsItsTimeNow) {
  win32test::useVirtualClock(1000);
  const Value movie = MovieOfFile(qtfixtures::Simple());
  const GWorldPtr world = NewWorld(32, 24);
  EXPECT_EQ(Call(movie, "ShowMovieGWorldKZV", {HandleOf(world)}).integer(), noErr);
  Call(movie, "PlayKZV");
  win32test::advanceClock(500);
  EXPECT_EQ(Call(movie, "UpdateKZV").integer(), noErr);
  EXPECT_TRUE(ShowsPicture(world, Call(movie, "MoviePictureKZV", {0.5})));
}

TEST_F(DrawingTest, IntoARectangleTheBoxComesBack) {
  const Value movie = MovieOfFile(qtfixtures::Simple());
  const Movie quickTimeMovie = QuickTimeMovieOf(movie);
  Rect box{};
  GetMovieBox(quickTimeMovie, &box);
  const Rect natural = box;
  const GWorldPtr world = NewWorld(64, 48);
  EXPECT_EQ(Call(movie, "DrawMovieGWorldIntoRectKZV", {HandleOf(world), 32, 24, 32, 24}).integer(), noErr);
  EXPECT_TRUE(ShowsPicture(world, Call(movie, "MoviePictureFramesKZV", {0.0}), 32, 24)) << "left 32, top 24";
  EXPECT_EQ(PixelOf(world, 31, 23), 0u) << "nothing outside the rectangle";
  GetMovieBox(quickTimeMovie, &box);
  EXPECT_EQ(std::memcmp(&box, &natural, sizeof box), 0) << "the movie box is as it was";

  const GWorldPtr shown = NewWorld(64, 48);
  EXPECT_EQ(Call(movie, "ShowMovieGWorldIntoRectKZV", {HandleOf(shown), 0, 0, 16, 12}).integer(), noErr);
  EXPECT_EQ(PixelOf(shown, 15, 11) >> 24, 0xFFu) << "drawn, half its size";
  EXPECT_EQ(PixelOf(shown, 16, 12), 0u);
  GetMovieBox(quickTimeMovie, &box);
  EXPECT_EQ(std::memcmp(&box, &natural, sizeof box), 0) << "the show form too gives the box back";
  EXPECT_EQ(WorldOf(movie), shown);
}

TEST_F(DrawingTest, MovieBoxWidthAndHeight) {
  const Value movie = MovieOfFile(qtfixtures::Simple());
  const Movie quickTimeMovie = QuickTimeMovieOf(movie);
  const Rect wide{0, 10, 120, 330};
  SetMovieBox(quickTimeMovie, &wide);
  EXPECT_EQ(Get(movie, "MovieWidthKZV").integer(), 330) << "the right edge";
  EXPECT_EQ(Get(movie, "MovieHeightKZV").integer(), 120) << "the bottom edge";
  Call(movie, "ClearMovieChangedKZV");
  Set(movie, "MovieWidthKZV", 100);
  Rect box{};
  GetMovieBox(quickTimeMovie, &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 110) << "the left edge plus the width";
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.bottom, 120);
  EXPECT_TRUE(Call(movie, "HasMovieChangedKZV").boolean()) << "a new box is a change to the movie";
  Set(movie, "MovieHeightKZV", 50);
  GetMovieBox(quickTimeMovie, &box);
  EXPECT_EQ(box.bottom, 50);
  EXPECT_EQ(box.right, 110);
  const Value empty = EmptyMovie();
  EXPECT_EQ(Get(empty, "MovieWidthKZV").integer(), 0);
  EXPECT_EQ(Get(empty, "MovieHeightKZV").integer(), 0);
  Set(empty, "MovieWidthKZV", 5);
  EXPECT_EQ(Call(movie, "UpdateKZV").integer(), noErr);
  EXPECT_EQ(Call(empty, "UpdateKZV").integer(), -1);
}

// The picture at a time, as a .bmp file, is the frame ffmpeg decodes there, pixel for pixel
// ('rle ' frames of 24-bit pixels lose nothing).
TEST_F(DrawingTest, PicturesAtATimeAsBmpFiles) {
  const std::string path = qtfixtures::Simple();
  const Value movie = MovieOfFile(path);
  struct Case {
    const char* method;
    std::vector<Value> at;
    int frame;
  };
  const Case cases[] = {
      {"MoviePictureKZV", {0.5}, 5},         {"MoviePictureKZV", {0.9999}, 9},  // truncated: 999 units
      {"MoviePictureFramesKZV", {250.0}, 2}, {"MoviePictureFramesKZV", {199.9}, 1}, {"PosterPictureKZV", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.at.empty() ? "" : " " + std::to_string(c.at[0].number())));
    const Value picture = Call(movie, c.method, c.at);
    ASSERT_FALSE(picture.isNil());
    EXPECT_EQ(host().pictureWidth(picture.object()), 32);
    EXPECT_EQ(host().pictureHeight(picture.object()), 24);
    const std::string bmp = qtfixtures::Scratch("picture.bmp");
    host().savePictureAsBmp(picture.object(), bmp);
    const std::string ours = qtfixtures::FfmpegOutput("-i '" + bmp + "' -f rawvideo -pix_fmt rgb24 -");
    const std::string theirs =
        qtfixtures::FfmpegOutput("-i '" + path + "' -vf 'select=eq(n\\," + std::to_string(c.frame) +
                                 ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
    ASSERT_EQ(theirs.size(), 32u * 24 * 3);
    EXPECT_TRUE(ours == theirs) << "the frame ffmpeg decodes";
  }
  EXPECT_TRUE(Call(movie, "MoviePictureKZV", {5.0}).isNil()) << "past the end";
  const Value empty = EmptyMovie();
  EXPECT_TRUE(Call(empty, "PosterPictureKZV").isNil());
  EXPECT_TRUE(Call(empty, "MoviePictureKZV", {0.5}).isNil());
  EXPECT_TRUE(Call(empty, "MoviePictureFramesKZV", {500.0}).isNil());
}

}  // namespace
}  // namespace kzvqtmovie
