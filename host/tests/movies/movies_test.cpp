// The host's movies: a Movie owns the QuickTime movie "REALSetMovieMovie" hands it, gives
// it out with "getMovieMovie", disposes of the one it owned when it is handed another,
// and of the last when its last reference goes.
#include <qt/QuickTime.h>
#include <quicktime_test_control.h>

#include <plugin_test.h>

namespace {

using rbhost::Value;

class MoviesTest : public rbhost::testing::PluginTest {
 protected:
  MoviesTest() : PluginTest("MoviesProbePlugin") {}
  void SetUp() override {
    qttest::reset();
    PluginTest::SetUp();
  }
  void TearDown() override {
    PluginTest::TearDown();
    EXPECT_EQ(qttest::liveMovies(), 0u);
  }

  static Movie NewQuickTimeMovie() {
    qttest::MovieSpec spec;
    spec.tracks.resize(1);
    return qttest::makeMovie(spec);
  }
  static int32_t Number(Movie movie) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(movie)); }
  void Set(const Value& object, Movie movie) { host().callGlobal("SetMovieMovieProbe", {object, Number(movie)}); }
  int32_t Get(const Value& object) { return host().callGlobal("GetMovieMovieProbe", {object}).integer(); }
};

TEST_F(MoviesTest, AMovieHandedAnotherDisposesOfTheOneItOwned) {
  for (const char* className : {"Movie", "EditableMovie"}) {
    SCOPED_TRACE(className);
    Movie first = NewQuickTimeMovie();
    Movie second = NewQuickTimeMovie();
    {
      const Value object(host().newObject(className));
      EXPECT_EQ(Get(object), 0) << "none yet";
      Set(object, first);
      EXPECT_EQ(Get(object), Number(first));
      Set(object, first);
      EXPECT_EQ(qttest::movieTrackCount(first), 1) << "handed the movie it owns, it keeps it";
      Set(object, second);
      EXPECT_EQ(Get(object), Number(second));
      EXPECT_EQ(qttest::movieTrackCount(first), -1) << "the one it owned is disposed of";
      EXPECT_EQ(qttest::liveMovies(), 1u);
    }
    EXPECT_EQ(qttest::movieTrackCount(second), -1) << "its last reference disposes of its movie";
    EXPECT_EQ(qttest::callsOf("DisposeMovie"), 2u);
    qttest::reset();
  }
}

TEST_F(MoviesTest, HandedNoMovieItDisposesOfItsOwn) {
  Movie movie = NewQuickTimeMovie();
  const Value object(host().newObject("Movie"));
  Set(object, movie);
  Set(object, nullptr);
  EXPECT_EQ(Get(object), 0);
  EXPECT_EQ(qttest::movieTrackCount(movie), -1);
}

TEST_F(MoviesTest, OnlyMoviesTakeMovies) {
  Movie movie = NewQuickTimeMovie();
  {
    const Value picture(host().newObject("Picture"));
    Set(picture, movie);
    EXPECT_EQ(Get(picture), 0);
    Set(Value(), movie);
  }
  EXPECT_EQ(qttest::movieTrackCount(movie), 1) << "nothing took the movie";
  DisposeMovie(movie);
}

}  // namespace
