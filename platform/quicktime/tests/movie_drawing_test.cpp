// Movies drawn into graphics worlds: the world a movie draws into, UpdateMovie drawing
// the frame of the movie's time at its box, idle time drawing a frame that changed.
#include <cstring>
#include <string>
#include <vector>

#include <fixtures.h>

#include "movie_frames.h"
#include "quicktime_test.h"

namespace {

using namespace movieframes;

// A graphics world of the given bounds and depth, disposed of with the test.
class World {
 public:
  explicit World(const Rect& bounds, short depth = 32) {
    EXPECT_EQ(NewGWorld(&world_, depth, &bounds, nullptr, nullptr, 0), noErr);
  }
  ~World() { DisposeGWorld(world_); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  GWorldPtr get() const { return world_; }
  char* row(int y) const {
    PixMapHandle pixels = GetGWorldPixMap(world_);
    return GetPixBaseAddr(pixels) + static_cast<size_t>(GetPixRowBytes(pixels)) * y;
  }
  // The rows' pixels of `width` pixels of `bytes` bytes each, one after the other.
  std::string pixels(int width, int height, int bytes) const {
    std::string all;
    for (int y = 0; y < height; ++y) all.append(row(y), static_cast<size_t>(width) * bytes);
    return all;
  }

 private:
  GWorldPtr world_ = nullptr;
};

class MovieDrawingTest : public QuickTimeTest {
 protected:
  void SetUp() override {
    QuickTimeTest::SetUp();
    path = PathOf("h264 reordered.mov");
    frames = FramesOf(path, kWidth, kHeight, "", "argb");
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    movie = OpenMovie(path);
    ASSERT_NE(movie, nullptr);
  }
  void TearDown() override {
    DisposeMovie(movie);
    QuickTimeTest::TearDown();
  }
  std::string path;
  std::vector<std::string> frames;  // ARGB, as 32-bit worlds hold pixels
  Movie movie = nullptr;
};

const Rect kFrameBounds{0, 0, kHeight, kWidth};

TEST_F(MovieDrawingTest, UpdateDrawsTheFrameIntoWorldsOfEveryDepth) {
  struct Case {
    short depth;
    const char* format;  // ffmpeg's name of the pixel format
    int bytes;
  };
  for (const Case& c : {Case{32, "argb", 4}, Case{24, "rgb24", 3}, Case{16, "rgb555be", 2}}) {
    SCOPED_TRACE(c.depth);
    const std::vector<std::string> expected = FramesOf(path, kWidth, kHeight, "", c.format, c.bytes);
    ASSERT_EQ(expected.size(), static_cast<size_t>(kFrames));
    World world(kFrameBounds, c.depth);
    SetMovieGWorld(movie, world.get(), nullptr);
    EXPECT_EQ(UpdateMovie(movie), noErr);
    EXPECT_EQ(Difference(world.pixels(kWidth, kHeight, c.bytes), expected[0]), "equal");
  }
}

TEST_F(MovieDrawingTest, UpdateDrawsAtTheMoviesTime) {
  Movie later = OpenMovie(WithMovieHeaderField(path, kCurrentTime, 500, "at half a second.mov"));
  ASSERT_NE(later, nullptr);
  World world(kFrameBounds);
  SetMovieGWorld(later, world.get(), nullptr);
  EXPECT_EQ(UpdateMovie(later), noErr);
  EXPECT_EQ(Difference(world.pixels(kWidth, kHeight, 4), frames[5]), "equal");
  DisposeMovie(later);
}

// A world whose bounds start at (200, 100) and a movie box 16 to the right of that and
// 10 down: what falls inside the world is drawn, the rest of the world is left as it was.
TEST_F(MovieDrawingTest, DrawnAtTheBoxInTheWorldsCoordinatesAndCutOffAtItsEdges) {
  World world({100, 200, 100 + kHeight, 200 + kWidth});
  const Rect box{110, 216, 110 + kHeight, 216 + kWidth};
  SetMovieBox(movie, &box);
  SetMovieGWorld(movie, world.get(), nullptr);
  EXPECT_EQ(UpdateMovie(movie), noErr);
  std::string expected(static_cast<size_t>(4) * kWidth * kHeight, '\0');
  for (int y = 10; y < kHeight; ++y) {
    expected.replace(static_cast<size_t>(4) * (y * kWidth + 16), 4 * (kWidth - 16),
                     frames[0].substr(static_cast<size_t>(4) * (y - 10) * kWidth, 4 * (kWidth - 16)));
  }
  EXPECT_EQ(Difference(world.pixels(kWidth, kHeight, 4), expected), "equal");
  const Rect outside{500, 500, 500 + kHeight, 500 + kWidth};
  SetMovieBox(movie, &outside);
  std::memset(world.row(0), 0x11, 4);
  EXPECT_EQ(UpdateMovie(movie), noErr) << "a box outside the world draws nothing";
  EXPECT_EQ(world.row(0)[0], 0x11);
}

TEST_F(MovieDrawingTest, TheWorldAMovieDrawsInto) {
  CGrafPtr screen = nullptr;
  GDHandle mainDevice = nullptr;
  GetGWorld(&screen, &mainDevice);
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  GetMovieGWorld(movie, &port, &device);
  EXPECT_EQ(port, screen) << "the current port when it was made";
  EXPECT_EQ(device, mainDevice);
  EXPECT_EQ(UpdateMovie(movie), noErr) << "the screen's pixels are not here: nothing to draw";

  World world(kFrameBounds);
  SetGWorld(world.get(), nullptr);
  GDHandle worldDevice = nullptr;
  GetGWorld(nullptr, &worldDevice);
  Movie made = OpenMovie(path);
  SetGWorld(screen, mainDevice);
  ASSERT_NE(made, nullptr);
  GetMovieGWorld(made, &port, &device);
  EXPECT_EQ(port, world.get()) << "made while the world was the current port";
  EXPECT_EQ(device, worldDevice);
  SetMovieGWorld(made, nullptr, nullptr);
  GetMovieGWorld(made, &port, nullptr);
  EXPECT_EQ(port, screen) << "none: the current port";
  DisposeMovie(made);

  SetMovieGWorld(movie, world.get(), mainDevice);
  GetMovieGWorld(movie, &port, &device);
  EXPECT_EQ(port, world.get());
  EXPECT_EQ(device, worldDevice) << "a world brings its own device";
  SetMovieGWorld(movie, reinterpret_cast<CGrafPtr>(0x1234), nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
  GetMovieGWorld(movie, &port, nullptr);
  EXPECT_EQ(port, world.get()) << "unchanged by a port QuickDraw does not know";
}

TEST_F(MovieDrawingTest, AWorldDisposedOfLeavesItsMoviesDrawingIntoTheScreen) {
  CGrafPtr screen = nullptr;
  GetGWorld(&screen, nullptr);
  {
    World world(kFrameBounds);
    SetMovieGWorld(movie, world.get(), nullptr);
  }
  CGrafPtr port = nullptr;
  GetMovieGWorld(movie, &port, nullptr);
  EXPECT_EQ(port, screen);
  EXPECT_EQ(UpdateMovie(movie), noErr);
  MoviesTask(movie, 0);
}

TEST_F(MovieDrawingTest, IdleTimeDrawsAFrameThatChanged) {
  World world(kFrameBounds);
  SetMovieGWorld(movie, world.get(), nullptr);
  MoviesTask(movie, 0);
  EXPECT_EQ(Difference(world.pixels(kWidth, kHeight, 4), frames[0]), "equal") << "drawn at its first idle time";
  std::memset(world.row(0), 0x11, 4);
  MoviesTask(movie, 0);
  EXPECT_EQ(world.row(0)[0], 0x11) << "the same frame is not drawn again";
  const Rect moved{0, 1, kHeight, kWidth + 1};
  SetMovieBox(movie, &moved);
  MoviesTask(movie, 0);
  EXPECT_NE(world.row(0)[4], 0x11) << "moved: drawn again";
  std::memset(world.row(0), 0x11, 8);
  EXPECT_EQ(UpdateMovie(movie), noErr);
  EXPECT_NE(world.row(0)[4], 0x11) << "UpdateMovie draws whatever was drawn before";

  // Idle time for every movie serves the active ones.
  std::memset(world.row(0), 0x11, 8);
  SetMovieGWorld(movie, world.get(), nullptr);
  SetMovieActive(movie, false);
  MoviesTask(nullptr, 0);
  EXPECT_EQ(world.row(0)[4], 0x11);
  SetMovieActive(movie, true);
  MoviesTask(nullptr, 0);
  EXPECT_NE(world.row(0)[4], 0x11);
}

TEST_F(MovieDrawingTest, FramesNoCodecDecodes) {
  struct Case {
    const char* what;
    OSType format;
    OSErr error;
  };
  // Sample bytes that are no 160 × 120 raw frame (64 bytes each), and a format no codec has.
  const Case cases[] = {{"damaged raw frames", FOUR_CHAR_CODE("raw "), codecErr},
                        {"an unknown format", FOUR_CHAR_CODE("zzzz"), noCodecErr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qttest::MovieSpec spec;
    qttest::TrackSpec video;
    video.format = c.format;
    spec.tracks = {video};
    Movie made = qttest::makeMovie(spec);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GetMoviePict(made, 0), nullptr);
    EXPECT_EQ(GetMoviesError(), c.error);
    World world({0, 0, 120, 160});
    SetMovieGWorld(made, world.get(), nullptr);
    EXPECT_EQ(UpdateMovie(made), c.error);
    MoviesTask(made, 0);
    DisposeMovie(made);
  }
}

}  // namespace
