// QTMovieRateChangedKZV through the host: an at-rate callback on a movie's time base armed
// with the object's flags and rate, its Action raised from the movie's idle time on the
// virtual clock once for each arming, the watched movie held until Close.
#include "qt_core_test.h"

namespace kzvqtcore {
namespace {

class RateChangedTest : public QTCoreTest {
 protected:
  void SetUp() override {
    QTCoreTest::SetUp();
    host().load(rbhost::testing::PluginPath("KZVQTMoviePlugin"));  // plays movies
  }

  // A new object whose Action counts into `actions`.
  Value Watcher(int& actions) {
    const Value watcher = New("QTMovieRateChangedKZV");
    host().setEventHandler(watcher.object(), "Action", [&actions](std::vector<Value>&) {
      ++actions;
      return Value();
    });
    return watcher;
  }
  void Watch(const Value& watcher, const Value& movie, int32_t flags, double rate) {
    Call(watcher, "QTMovieRateChangedKZV", {movie, flags, rate});
  }
  void Poll(const Value& movie) { Call(movie, "MoviePollKZV"); }
};

TEST_F(RateChangedTest, ANilMovieMakesNoCallback) {
  int actions = 0;
  const Value watcher = Watcher(actions);
  Watch(watcher, Value::nil(), triggerRateChange, 1.0);
  EXPECT_EQ(Get(watcher, "Lasterror").integer(), -1);
  EXPECT_EQ(qttest::liveCallBacks(), atStart_.callBacks);
  Set(watcher, "Lasterror", 0);
  Call(watcher, "Reset");
  EXPECT_EQ(Get(watcher, "Lasterror").integer(), -1);
  EXPECT_EQ(qttest::callsOf("CallMeWhen"), 0u);

  Watch(watcher, New("Movie"), triggerRateChange, 1.0);
  EXPECT_EQ(Get(watcher, "Lasterror").integer(), -1) << "a movie object without a movie";
  Call(watcher, "Close");
}

TEST_F(RateChangedTest, TheRateIsArmedAsFixedPoint) {
  const struct {
    double rate;
    int32_t flags;
    Fixed armed;
  } cases[] = {
      {1.5, triggerRateGTE, 0x18000},
      {-1.0, triggerRateLT, static_cast<Fixed>(0xFFFF0000)},
      {0.99999, triggerRateEqual, 0xFFFF},  // truncated toward zero
      {-0.5, 0x7F, static_cast<Fixed>(0xFFFF8000)},  // flags passed through unchanged
  };
  const Value movie = MovieOf(VideoMovie());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    int actions = 0;
    const Value watcher = Watcher(actions);
    Watch(watcher, movie, c.flags, c.rate);
    EXPECT_EQ(Get(watcher, "Lasterror").integer(), 0);
    const std::vector<qttest::CallBackState> states = qttest::callBacks();
    ASSERT_EQ(states.size(), atStart_.callBacks + 1);
    EXPECT_EQ(states.back().base, GetMovieTimeBase(QuickTimeMovieOf(movie)));
    EXPECT_TRUE(states.back().armed);
    EXPECT_EQ(states.back().rate, c.armed);
    EXPECT_EQ(states.back().flags, c.flags);
    Call(watcher, "Close");
    EXPECT_EQ(qttest::liveCallBacks(), atStart_.callBacks);
  }
}

TEST_F(RateChangedTest, OneActionUntilReset) {
  const Value movie = MovieOf(VideoMovie());
  int actions = 0;
  const Value watcher = Watcher(actions);
  Watch(watcher, movie, triggerRateGT, 1.0);
  Set(movie, "RateKZV", 0x10000);
  Poll(movie);
  EXPECT_EQ(actions, 0) << "1.0 is not above 1.0";
  Set(movie, "RateKZV", 0x20000);
  EXPECT_EQ(actions, 0) << "called from idle time only";
  Poll(movie);
  EXPECT_EQ(actions, 1);
  Set(movie, "RateKZV", 0x10000);
  Set(movie, "RateKZV", 0x30000);
  Poll(movie);
  EXPECT_EQ(actions, 1) << "no further Action until Reset";

  Call(watcher, "Reset");
  EXPECT_EQ(Get(watcher, "Lasterror").integer(), 0);
  Poll(movie);
  EXPECT_EQ(actions, 1) << "armed again, for the next change";
  Set(movie, "RateKZV", 0x40000);
  Poll(movie);
  EXPECT_EQ(actions, 2);
  Call(watcher, "Close");
}

TEST_F(RateChangedTest, AMovieStoppingAtItsEndChangesItsRate) {
  const Value movie = MovieOf(VideoMovie(10));  // one second
  int actions = 0;
  const Value watcher = Watcher(actions);
  Watch(watcher, movie, triggerRateEqual, 0.0);
  Call(movie, "PlayKZV");
  win32test::advanceClock(500);
  Poll(movie);
  EXPECT_EQ(actions, 0);
  win32test::advanceClock(600);
  Poll(movie);
  EXPECT_EQ(actions, 1) << "stopped at its end";
  Call(watcher, "Close");
}

TEST_F(RateChangedTest, WatchingAgainWatchesOnlyTheSecondMovie) {
  int actions = 0;
  const Value watcher = Watcher(actions);
  const Value second = MovieOf(VideoMovie());
  {
    const Value first = MovieOf(VideoMovie());
    Watch(watcher, first, triggerRateChange, 0.0);
    Watch(watcher, second, triggerRateChange, 0.0);
    EXPECT_EQ(qttest::liveCallBacks(), atStart_.callBacks + 1) << "the first callback is gone";
    Call(first, "PlayKZV");
    Poll(first);
    EXPECT_EQ(actions, 0);
  }
  EXPECT_EQ(qttest::liveMovies(), atStart_.movies + 1) << "the first movie was let go";
  Call(second, "PlayKZV");
  Poll(second);
  EXPECT_EQ(actions, 1);
  Call(watcher, "Close");
}

TEST_F(RateChangedTest, TheWatchedMovieLivesUntilClose) {
  int actions = 0;
  const Value watcher = Watcher(actions);
  Watch(watcher, MovieOf(VideoMovie()), triggerRateChange, 0.0);
  EXPECT_EQ(qttest::liveMovies(), atStart_.movies + 1) << "held by the watcher alone";
  Call(watcher, "Close");
  EXPECT_EQ(qttest::liveMovies(), atStart_.movies);
  EXPECT_EQ(qttest::liveCallBacks(), atStart_.callBacks);
  Call(watcher, "Close");
  Call(watcher, "Reset");
  EXPECT_EQ(Get(watcher, "Lasterror").integer(), -1) << "no callback after Close";
}

TEST_F(RateChangedTest, CloseWhenIdleDoesNothing) {
  int actions = 0;
  const Value watcher = Watcher(actions);
  Call(watcher, "QTMovieRateChangedKZV");
  Call(watcher, "Close");
  EXPECT_EQ(Get(watcher, "Lasterror").integer(), 0) << "the constructor form without arguments does nothing";
  EXPECT_EQ(qttest::callsOf("DisposeCallBack") + qttest::callsOf("NewCallBack"), 0u);
}

TEST_F(RateChangedTest, WithoutAnActionHandlerNothingIsRaised) {
  const Value movie = MovieOf(VideoMovie());
  const Value watcher = New("QTMovieRateChangedKZV");
  Watch(watcher, movie, triggerRateChange, 0.0);
  Call(movie, "PlayKZV");
  Poll(movie);
  EXPECT_FALSE(qttest::callBacks().back().armed) << "it was called";
  Call(watcher, "Close");
}

}  // namespace
}  // namespace kzvqtcore
