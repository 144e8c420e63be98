// A movie's time base: each movie has its own, for as long as the movie lives.
#include "quicktime_test.h"

namespace {

using TimeBaseTest = QuickTimeTest;

TEST_F(TimeBaseTest, EachMovieHasItsOwn) {
  const Movie first = qttest::makeMovie(qttest::MovieSpec{600, {qttest::TrackSpec()}, {}});
  const Movie second = NewMovie(newMovieActive);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const TimeBase base = GetMovieTimeBase(first);
  EXPECT_NE(base, nullptr);
  EXPECT_EQ(GetMoviesError(), noErr);
  EXPECT_EQ(GetMovieTimeBase(first), base) << "the same each time";
  EXPECT_NE(GetMovieTimeBase(second), nullptr);
  EXPECT_NE(GetMovieTimeBase(second), base);
  EXPECT_NE(reinterpret_cast<void*>(base), reinterpret_cast<void*>(first)) << "a reference of its own kind";
  DisposeMovie(first);
  DisposeMovie(second);

  for (const Movie none : {static_cast<Movie>(nullptr), first}) {
    EXPECT_EQ(GetMovieTimeBase(none), nullptr);
    EXPECT_EQ(GetMoviesError(), invalidMovie);
  }
}

}  // namespace
