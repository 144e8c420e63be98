// A movie's time base on the tick clock (the virtual clock: milliseconds a test moves),
// its active segment, rates, volumes, hints, poster time, the changed mark and load state.
#include <functional>

#include "quicktime_test.h"

namespace {

class PlaybackTest : public QuickTimeTest {
 protected:
  void SetUp() override {
    QuickTimeTest::SetUp();
    win32test::useVirtualClock(5000);
    movie = qttest::makeMovie(qttest::MovieSpec{600, {qttest::TrackSpec()}, {}});  // 10 frames of 0.1 s
    ASSERT_NE(movie, nullptr);
  }
  void TearDown() override {
    DisposeMovie(movie);
    QuickTimeTest::TearDown();
  }
  Movie movie = nullptr;
};

TEST_F(PlaybackTest, TimeMovesAtTheRateAndStopsAtTheEnd) {
  EXPECT_EQ(GetMovieTime(movie, nullptr), 0);
  EXPECT_EQ(GetMovieRate(movie), 0);
  StartMovie(movie);
  EXPECT_EQ(GetMovieRate(movie), 0x10000) << "the preferred rate";
  win32test::advanceClock(250);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 150) << "a quarter second at 600 units a second";
  SetMovieRate(movie, 0x20000);
  win32test::advanceClock(100);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 270) << "twice as fast from where it was";
  EXPECT_FALSE(IsMovieDone(movie));
  win32test::advanceClock(10000);
  MoviesTask(movie, 0);
  EXPECT_EQ(qttest::movieTasks(movie), 1u);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 600) << "held at the end";
  EXPECT_EQ(GetMovieRate(movie), 0) << "stopped there";
  EXPECT_TRUE(IsMovieDone(movie));

  SetMovieRate(movie, -0x10000);
  win32test::advanceClock(500);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 300) << "backward";
  EXPECT_FALSE(IsMovieDone(movie));
  win32test::advanceClock(5000);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 0);
  EXPECT_EQ(GetMovieRate(movie), 0);
  EXPECT_TRUE(IsMovieDone(movie)) << "done at the start, having played backward";
}

TEST_F(PlaybackTest, StoppingStartingAndGoingToEitherEnd) {
  SetMovieActive(movie, 0);
  StartMovie(movie);
  EXPECT_TRUE(GetMovieActive(movie)) << "starting makes the movie active";
  win32test::advanceClock(100);
  StopMovie(movie);
  win32test::advanceClock(1000);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 60) << "where it stopped";
  GoToEndOfMovie(movie);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 600);
  EXPECT_TRUE(IsMovieDone(movie));
  StartMovie(movie);
  win32test::advanceClock(100);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 600) << "a movie at its end does not move on";
  EXPECT_EQ(GetMovieRate(movie), 0);
  GoToBeginningOfMovie(movie);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 0);
  SetMovieTimeValue(movie, 420);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 420);
  SetMovieTimeValue(movie, 9999);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 600) << "held within the movie";
  SetMovieTimeValue(movie, -5);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 0);

  TimeRecord record{};
  SetMovieTimeValue(movie, 123);
  EXPECT_EQ(GetMovieTime(movie, &record), 123);
  EXPECT_EQ(record.value.lo, 123u);
  EXPECT_EQ(record.value.hi, 0);
  EXPECT_EQ(record.scale, 600);
}

// Read at every step of 16 ms, the time has not lost what each reading truncated.
TEST_F(PlaybackTest, ManyReadingsAddNothingUp) {
  StartMovie(movie);
  for (int step = 0; step < 60; ++step) {
    win32test::advanceClock(16);
    MoviesTask(movie, 0);
    GetMovieTime(movie, nullptr);
  }
  EXPECT_EQ(GetMovieTime(movie, nullptr), 576) << "960 ms at 600 units a second";
}

TEST_F(PlaybackTest, TheClockComingRound) {
  win32test::useVirtualClock(0xFFFFFF00);
  StartMovie(movie);
  win32test::advanceClock(0x200);  // past 2^32 milliseconds: 512 have passed
  EXPECT_EQ(GetMovieTime(movie, nullptr), 307);
}

TEST_F(PlaybackTest, ActiveSegment) {
  TimeValue start = 0;
  TimeValue duration = 0;
  GetMovieActiveSegment(movie, &start, &duration);
  EXPECT_EQ(start, -1) << "the whole movie";
  EXPECT_EQ(duration, -1);

  SetMovieActiveSegment(movie, 60, 240);
  GetMovieActiveSegment(movie, &start, &duration);
  EXPECT_EQ(start, 60);
  EXPECT_EQ(duration, 240);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 60) << "the time is kept within the segment";
  GoToEndOfMovie(movie);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 300);
  GoToBeginningOfMovie(movie);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 60);
  StartMovie(movie);
  win32test::advanceClock(300);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 240);
  win32test::advanceClock(300);
  MoviesTask(nullptr, 0);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 300) << "stopped at the end of the segment";
  EXPECT_EQ(GetMovieRate(movie), 0);
  EXPECT_TRUE(IsMovieDone(movie));

  SetMovieActiveSegment(movie, 500, 1000);
  GoToEndOfMovie(movie);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 600) << "a segment past the end plays to the movie's end";

  struct Bad {
    TimeValue start, duration;
    OSErr error;
  };
  for (const Bad& bad : {Bad{-2, 10, invalidTime}, Bad{10, -1, invalidDuration}}) {
    SetMovieActiveSegment(movie, bad.start, bad.duration);
    EXPECT_EQ(GetMoviesError(), bad.error);
    GetMovieActiveSegment(movie, &start, &duration);
    EXPECT_EQ(start, 500) << "kept";
  }
  SetMovieActiveSegment(movie, -1, 0);
  GetMovieActiveSegment(movie, &start, &duration);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(duration, -1);
}

TEST_F(PlaybackTest, SettingsAndTheChangedMark) {
  EXPECT_FALSE(HasMovieChanged(movie));
  EXPECT_EQ(GetMovieLoadState(movie), kMovieLoadStateComplete);
  EXPECT_EQ(GetMovieVolume(movie), 0x100) << "the preferred volume";
  SetMovieVolume(movie, -0x80);
  EXPECT_EQ(GetMovieVolume(movie), -0x80);
  EXPECT_FALSE(HasMovieChanged(movie)) << "the volume it plays at is not stored";
  SetMoviePlayHints(movie, hintsHighQuality | hintsSingleField, hintsHighQuality | hintsSingleField);
  SetMoviePlayHints(movie, 0, hintsSingleField);
  EXPECT_EQ(qttest::moviePlayHints(movie), hintsHighQuality) << "only the masked hints change";
  EXPECT_FALSE(HasMovieChanged(movie));

  struct Stored {
    const char* what;
    std::function<void()> set;
    std::function<long()> get;
    long expected;
  };
  const Stored stored[] = {
      {"poster time", [&] { SetMoviePosterTime(movie, 300); }, [&] { return GetMoviePosterTime(movie); }, 300},
      {"preferred rate", [&] { SetMoviePreferredRate(movie, 0x8000); }, [&] { return GetMoviePreferredRate(movie); },
       0x8000},
      {"preferred volume", [&] { SetMoviePreferredVolume(movie, 0x40); },
       [&] { return GetMoviePreferredVolume(movie); }, 0x40},
  };
  for (const Stored& s : stored) {
    SCOPED_TRACE(s.what);
    ClearMovieChanged(movie);
    s.set();
    EXPECT_EQ(s.get(), s.expected);
    EXPECT_TRUE(HasMovieChanged(movie));
    ClearMovieChanged(movie);
    s.set();
    EXPECT_FALSE(HasMovieChanged(movie)) << "the same value again changes nothing";
  }
  EXPECT_EQ(GetMovieVolume(movie), -0x80) << "a new preferred volume leaves the volume alone";
  StartMovie(movie);
  EXPECT_EQ(GetMovieRate(movie), 0x8000) << "starting plays at the preferred rate";
  SetMoviePosterTime(movie, -1);
  EXPECT_EQ(GetMoviesError(), invalidTime);
  EXPECT_EQ(GetMoviePosterTime(movie), 300);
}

TEST_F(PlaybackTest, MoviesThatAreNone) {
  const Movie none = reinterpret_cast<Movie>(0x1234);
  EXPECT_EQ(GetMovieTime(none, nullptr), 0);
  EXPECT_EQ(GetMoviesError(), invalidMovie);
  StartMovie(none);
  EXPECT_EQ(GetMoviesError(), invalidMovie);
  EXPECT_EQ(GetMovieLoadState(none), 0);
  EXPECT_EQ(GetMoviesError(), invalidMovie);
}

}  // namespace
