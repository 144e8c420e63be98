// Pictures of movies at a time and their posters, against the frames ffmpeg decodes from
// the same files, for movies of every kind of video a movie file commonly holds.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fixtures.h>

#include "movie_frames.h"
#include "quicktime_test.h"

namespace {

using MoviePicturesTest = QuickTimeTest;
using namespace movieframes;

TEST_F(MoviePicturesTest, PictureAtATimeIsTheFrameFfmpegDecodesThen) {
  MakeAll();
  for (const VideoFixture& fixture : VideoFixtures()) {
    SCOPED_TRACE(fixture.name);
    const std::string path = PathOf(fixture);
    const std::vector<std::string> frames = FramesOf(path);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    OSErr error = noErr;
    Movie movie = OpenMovie(path, &error);
    ASSERT_NE(movie, nullptr) << error;
    for (int frame = 0; frame < kFrames; ++frame) {
      SCOPED_TRACE(frame);
      const Pixels picture = PictureAt(movie, TimeOfFrame(movie, frame));
      EXPECT_EQ(GetMoviesError(), noErr);
      EXPECT_EQ(picture.width, kWidth);
      EXPECT_EQ(picture.height, kHeight);
      EXPECT_EQ(Difference(picture.bytes, frames[frame]), "equal");
    }
    DisposeMovie(movie);
  }
}

TEST_F(MoviePicturesTest, PicturesInAnyOrderAreTheSameFrames) {
  // Backwards, repeated, across groups of pictures, and from the end to the start.
  const int order[] = {9, 3, 3, 8, 0, 7, 6, 1, 5, 2, 9, 4, 0};
  for (const char* name : {"h264 reordered.mov", "mpeg4 reordered.mov", "qtrle.mov"}) {
    SCOPED_TRACE(name);
    const std::string path = PathOf(name);
    const std::vector<std::string> frames = FramesOf(path);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    Movie movie = OpenMovie(path);
    ASSERT_NE(movie, nullptr);
    for (const int frame : order) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(Difference(PictureAt(movie, TimeOfFrame(movie, frame)).bytes, frames[frame]), "equal");
      // The last moment of the frame shows it too.
      EXPECT_EQ(Difference(PictureAt(movie, TimeOfFrame(movie, frame + 1) - 1).bytes, frames[frame]), "equal");
    }
    DisposeMovie(movie);
  }
}

TEST_F(MoviePicturesTest, TimesAtTheEdgesAndMoviesWithoutPictures) {
  const std::string path = PathOf(VideoFixtures().front());
  const std::vector<std::string> frames = FramesOf(path);
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
  Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  const TimeValue end = GetMovieDuration(movie);
  EXPECT_EQ(Difference(PictureAt(movie, end).bytes, frames.back()), "equal") << "at its end, its last frame";
  struct Case {
    const char* what;
    TimeValue time;
  };
  for (const Case& c : {Case{"before the start", -1}, Case{"past the end", end + 1}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetMoviePict(movie, c.time), nullptr);
    EXPECT_EQ(GetMoviesError(), invalidTime);
  }
  SetTrackEnabled(GetMovieIndTrack(movie, 1), false);
  EXPECT_EQ(GetMoviePict(movie, 0), nullptr) << "its only video track disabled";
  EXPECT_EQ(GetMoviesError(), noVideoTrackInMovieErr);
  DisposeMovie(movie);

  Movie sound = OpenMovie(qtfixtures::Wave());
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(GetMoviePict(sound, 0), nullptr);
  EXPECT_EQ(GetMoviesError(), noVideoTrackInMovieErr);
  EXPECT_EQ(GetMoviePosterPict(sound), nullptr);
  DisposeMovie(sound);
  EXPECT_EQ(GetMoviePict(sound, 0), nullptr);
  EXPECT_EQ(GetMoviesError(), invalidMovie);
}

TEST_F(MoviePicturesTest, PosterIsThePictureAtThePosterTime) {
  const std::string source = PathOf(VideoFixtures().front());
  const std::vector<std::string> frames = FramesOf(source);
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
  Movie movie = OpenMovie(WithMovieHeaderField(source, kPosterTime, 700, "poster at 0.7 s.mov"));
  ASSERT_NE(movie, nullptr);
  ASSERT_EQ(GetMovieTimeScale(movie), 1000);
  PicHandle poster = GetMoviePosterPict(movie);
  ASSERT_NE(poster, nullptr);
  EXPECT_EQ(Difference(PixelsOf(poster).bytes, frames[7]), "equal");
  KillPicture(poster);
  DisposeMovie(movie);
  movie = OpenMovie(WithMovieHeaderField(source, kPosterTime, 5000, "poster past the end.mov"));
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(GetMoviePosterPict(movie), nullptr);
  EXPECT_EQ(GetMoviesError(), invalidTime);
  DisposeMovie(movie);
}

// Two 32 × 24 tracks of one colour each (raw: their colours exact), the second placed by
// its matrix `shift` to the right and given `layer`.
std::string TwoTracks(int shift, int16_t layer, const std::string& name) {
  const std::string made = qtfixtures::MadeByFfmpeg(
      "two tracks.mov",
      "-f lavfi -i color=c=red:size=32x24:rate=10:duration=1 -f lavfi -i color=c=blue:size=32x24:rate=10:duration=1 "
      "-map 0 -map 1 -c:v rawvideo -pix_fmt rgb24 -disposition:v:0 default -disposition:v:1 default");
  std::string bytes = qtfixtures::ReadFile(made);
  const size_t first = bytes.find("tkhd") - 4;
  const size_t second = bytes.find("tkhd", first + 8) - 4;
  const auto put = [&](size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (count - 1 - i)));
  };
  put(second + 40, static_cast<uint16_t>(layer), 2);
  put(second + 48 + 24, static_cast<uint32_t>(shift) << 16, 4);  // the matrix's horizontal translation
  const std::string path = qtfixtures::Scratch(name);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Which of the two colours a pixel has (ffmpeg's red and blue are nearly full).
std::string ColourAt(const Pixels& pixels, int x, int y) {
  const auto* p = reinterpret_cast<const unsigned char*>(pixels.bytes.data()) + 4 * (size_t(y) * pixels.width + x);
  if (p[2] > 0xF0 && p[1] < 0x10 && p[0] < 0x10) return "red";
  if (p[0] > 0xF0 && p[1] < 0x10 && p[2] < 0x10) return "blue";
  return "other";
}

TEST_F(MoviePicturesTest, TracksPlacedByTheirMatricesAndLayers) {
  struct Case {
    const char* what;
    int shift;
    int16_t layer;
    int width;
    const char* left;  // at x 0, 20 and the last
    const char* middle;
    const char* right;
  };
  const Case cases[] = {
      {"side by side", 32, 0, 64, "red", "red", "blue"},
      {"overlapping, the later track in front at the same layer", 16, 0, 48, "red", "blue", "blue"},
      {"overlapping, the later track behind at a higher layer", 16, 1, 48, "red", "red", "blue"},
      {"overlapping, the later track in front at a lower layer", 16, -1, 48, "red", "blue", "blue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Movie movie = OpenMovie(TwoTracks(c.shift, c.layer, std::string(c.what) + ".mov"));
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(GetMovieTrackCount(movie), 2);
    Rect box{};
    GetMovieBox(movie, &box);
    EXPECT_EQ(box.right, c.width);
    EXPECT_EQ(box.bottom, 24);
    const Pixels picture = PictureAt(movie, 0);
    ASSERT_EQ(picture.width, c.width);
    EXPECT_EQ(ColourAt(picture, 0, 10), c.left);
    EXPECT_EQ(ColourAt(picture, 20, 10), c.middle);
    EXPECT_EQ(ColourAt(picture, c.width - 1, 10), c.right);
    DisposeMovie(movie);
  }
}

TEST_F(MoviePicturesTest, MovieBoxMovesAndScalesThePicture) {
  const std::string path = PathOf(VideoFixtures().front());
  Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  Rect box{}, natural{};
  GetMovieBox(movie, &box);
  GetMovieNaturalBoundsRect(movie, &natural);
  for (const Rect& rect : {box, natural}) {
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, kWidth);
    EXPECT_EQ(rect.bottom, kHeight);
  }
  const Pixels unmoved = PictureAt(movie, 0);
  const Rect moved{10, 20, 10 + kHeight, 20 + kWidth};
  SetMovieBox(movie, &moved);
  GetMovieBox(movie, &box);
  EXPECT_EQ(std::memcmp(&box, &moved, sizeof box), 0);
  EXPECT_EQ(Difference(PictureAt(movie, 0).bytes, unmoved.bytes), "equal") << "moved, the same picture";

  // Half as wide and high: ffmpeg's scaling of the frame, the same conversion.
  const Rect half{10, 20, 10 + kHeight / 2, 20 + kWidth / 2};
  SetMovieBox(movie, &half);
  GetMovieBox(movie, &box);
  EXPECT_EQ(std::memcmp(&box, &half, sizeof box), 0);
  GetMovieNaturalBoundsRect(movie, &natural);
  EXPECT_EQ(natural.right, kWidth) << "the natural bounds stay";
  const std::vector<std::string> scaled = FramesOf(path, kWidth / 2, kHeight / 2, "-vf scale=32:24");
  ASSERT_EQ(scaled.size(), static_cast<size_t>(kFrames));
  const Pixels small = PictureAt(movie, TimeOfFrame(movie, 3));
  EXPECT_EQ(small.width, kWidth / 2);
  EXPECT_EQ(small.height, kHeight / 2);
  EXPECT_EQ(Difference(small.bytes, scaled[3]), "equal");

  // A box's right edge set as a program sets a movie's width: the left edge plus the width.
  Rect wide{0, 10, kHeight, 10 + 320};
  SetMovieBox(movie, &wide);
  GetMovieBox(movie, &box);
  EXPECT_EQ(box.right, 330);
  box.right = box.left + 100;
  SetMovieBox(movie, &box);
  GetMovieBox(movie, &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 110);
  EXPECT_EQ(box.bottom, kHeight);

  // An empty box shows nothing.
  const Rect empty{0, 0, 0, 0};
  SetMovieBox(movie, &empty);
  EXPECT_EQ(GetMoviePict(movie, 0), nullptr);
  EXPECT_EQ(GetMoviesError(), noVideoTrackInMovieErr);
  SetMovieBox(movie, nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
  DisposeMovie(movie);
}

}  // namespace
