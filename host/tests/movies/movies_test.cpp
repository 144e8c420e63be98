// The host's movies: a Movie owns the QuickTime movie "REALSetMovieMovie" hands it, gives
// it out with "getMovieMovie", disposes of the one it owned when it is handed another,
// and of the last when its last reference goes. A MoviePlayer shows a Movie with a movie
// controller made for it, which "getMoviePlayerController" gives out.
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
  int32_t Controller(const Value& player) {
    return host().callGlobal("GetMoviePlayerControllerProbe", {player}).integer();
  }
  // A Movie owning a new QuickTime movie.
  Value MovieObject(Movie movie) {
    const Value object(host().newObject("Movie"));
    Set(object, movie);
    return object;
  }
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

TEST_F(MoviesTest, APlayerHasAControllerForTheMovieItShows) {
  const Value player(host().newObject("MoviePlayer"));
  EXPECT_EQ(Controller(player), 0) << "no movie, no controller";
  EXPECT_EQ(host().moviePlayerController(player.object()), nullptr);
  EXPECT_FALSE(host().moviePlayerMovie(player.object()));
  const Movie first = NewQuickTimeMovie();
  {
    const Value movie = MovieObject(first);
    host().setMoviePlayerMovie(player.object(), movie.object());
  }
  EXPECT_EQ(qttest::movieTrackCount(first), 1) << "the player keeps its movie alive";
  auto controller = static_cast<MovieController>(host().moviePlayerController(player.object()));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(Controller(player), Number(reinterpret_cast<Movie>(controller)));
  EXPECT_EQ(MCGetIndMovie(controller, 0), first);
  EXPECT_EQ(qttest::liveComponentInstances(), 1u);

  const Value second = MovieObject(NewQuickTimeMovie());
  host().setMoviePlayerMovie(player.object(), second.object());
  EXPECT_EQ(qttest::movieTrackCount(first), -1) << "the movie it showed went with its last reference";
  EXPECT_EQ(qttest::liveComponentInstances(), 1u) << "the first controller went with it";
  EXPECT_EQ(host().moviePlayerMovie(player.object()), second.object());
  host().setMoviePlayerMovie(player.object(), rbhost::ObjectRef());
  EXPECT_EQ(Controller(player), 0);
  EXPECT_EQ(qttest::liveComponentInstances(), 0u);
}

TEST_F(MoviesTest, APlayersLastReferenceDisposesOfItsController) {
  const Value movie = MovieObject(NewQuickTimeMovie());
  {
    const Value player(host().newObject("MoviePlayer"));
    host().setMoviePlayerMovie(player.object(), movie.object());
    EXPECT_EQ(qttest::liveComponentInstances(), 1u);
  }
  EXPECT_EQ(qttest::liveComponentInstances(), 0u);
  EXPECT_NE(Get(movie), 0) << "the movie stays with the program's reference";
}

TEST_F(MoviesTest, APlayerOfAMovieWithoutQuickTimeMovieHasNoController) {
  const Value player(host().newObject("MoviePlayer"));
  const Value empty(host().newObject("Movie"));
  host().setMoviePlayerMovie(player.object(), empty.object());
  EXPECT_EQ(Controller(player), 0);
  EXPECT_EQ(host().moviePlayerMovie(player.object()), empty.object());
  EXPECT_THROW(host().setMoviePlayerMovie(player.object(), host().newObject("Picture")), rbhost::HostError);
  EXPECT_THROW(host().setMoviePlayerMovie(empty.object(), rbhost::ObjectRef()), rbhost::HostError);
  EXPECT_EQ(Controller(empty), 0) << "only players have controllers";
  EXPECT_EQ(Controller(Value()), 0);
}

}  // namespace
