// Loading stretches of a movie into memory: the bytes of the samples shown there, as many
// as ffprobe counts in the file's packets, read once and served from memory, and let go
// of again.
#include <fixtures.h>

#include "quicktime_test.h"

namespace {

class LoadingTest : public QuickTimeTest {
 protected:
  void TearDown() override {
    if (movie != nullptr) DisposeMovie(movie);
    QuickTimeTest::TearDown();
  }
  // Every sample's bytes, track after track.
  std::string AllSamples() {
    std::string all;
    Handle bytes = NewHandle(0);
    for (long t = 1; t <= GetMovieTrackCount(movie); ++t) {
      const Media media = GetTrackMedia(GetMovieIndTrack(movie, t));
      for (TimeValue time = 0; time < GetMediaDuration(media);) {
        TimeValue start = 0;
        TimeValue duration = 0;
        long count = 0;
        if (GetMediaSample(media, bytes, 0, nullptr, time, &start, &duration, nullptr, nullptr, 0, &count, nullptr) !=
            noErr) {
          break;
        }
        all += BytesOf(bytes);
        time = start + duration * count;
      }
    }
    DisposeHandle(bytes);
    return all;
  }
  Movie movie = nullptr;
};

TEST_F(LoadingTest, TheWholeMovieAndHalfOfIt) {
  const std::string path = qtfixtures::Simple();
  movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  const std::string before = AllSamples();
  uint64_t packetBytes = 0;
  const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
  for (const qtfixtures::Json& packet : probe["packets"].elements()) {
    packetBytes += static_cast<uint64_t>(packet["size"].integer());
  }
  ASSERT_GT(packetBytes, 0u);
  const TimeValue duration = GetMovieDuration(movie);

  EXPECT_EQ(LoadMovieIntoRam(movie, 0, duration, keepInRam), noErr);
  EXPECT_EQ(qttest::movieBytesInRam(movie), packetBytes);
  EXPECT_EQ(AllSamples(), before) << "served from memory, the same bytes";
  EXPECT_EQ(LoadMovieIntoRam(movie, 0, duration, 0), noErr);
  EXPECT_EQ(qttest::movieBytesInRam(movie), packetBytes) << "loaded once";
  EXPECT_EQ(LoadMovieIntoRam(movie, 0, duration, flushFromRam), noErr);
  EXPECT_EQ(qttest::movieBytesInRam(movie), 0u);

  EXPECT_EQ(LoadMovieIntoRam(movie, 0, duration / 2, keepInRam), noErr);
  const uint64_t half = qttest::movieBytesInRam(movie);
  EXPECT_GT(half, 0u);
  EXPECT_LT(half, packetBytes);
  EXPECT_EQ(LoadMovieIntoRam(movie, duration / 2, duration, keepInRam), noErr);
  EXPECT_EQ(qttest::movieBytesInRam(movie), packetBytes) << "the rest, joined to it";
  EXPECT_EQ(LoadMovieIntoRam(movie, 0, duration, unkeepInRam), noErr);
  EXPECT_EQ(qttest::movieBytesInRam(movie), 0u) << "what may be purged is let go of";
  EXPECT_EQ(AllSamples(), before);
}

TEST_F(LoadingTest, TimesThatAreNoneAndMoviesInMemory) {
  movie = qttest::makeMovie(ThreeTrackSpec());
  const TimeValue duration = GetMovieDuration(movie);
  EXPECT_EQ(LoadMovieIntoRam(movie, 0, duration, keepInRam), noErr);
  EXPECT_EQ(qttest::movieBytesInRam(movie), 0u) << "its bytes are in memory already";
  EXPECT_EQ(LoadMovieIntoRam(movie, -1, duration, keepInRam), invalidTime);
  EXPECT_EQ(LoadMovieIntoRam(movie, 0, -1, keepInRam), invalidDuration);
  EXPECT_EQ(LoadMovieIntoRam(movie, duration * 2, duration, keepInRam), noErr) << "nothing there to load";
  EXPECT_EQ(LoadMovieIntoRam(reinterpret_cast<Movie>(0x1234), 0, 1, 0), invalidMovie);
}

}  // namespace
