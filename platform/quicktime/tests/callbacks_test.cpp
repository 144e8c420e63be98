// At-rate callbacks on a movie's time base: armed by CallMeWhen, made due by a change of
// the movie's rate that meets their trigger, called from MoviesTask once for each arming.
#include <vector>

#include "quicktime_test.h"

namespace {

std::vector<long> gCalls;  // the reference values of the callbacks called, in order

void Record(QTCallBack, long refCon) { gCalls.push_back(refCon); }

class CallBacksTest : public QuickTimeTest {
 protected:
  void SetUp() override {
    QuickTimeTest::SetUp();
    win32test::useVirtualClock(5000);
    gCalls.clear();
    movie = qttest::makeMovie(qttest::MovieSpec{600, {qttest::TrackSpec()}, {}});  // one second
    ASSERT_NE(movie, nullptr);
  }
  void TearDown() override {
    DisposeMovie(movie);
    QuickTimeTest::TearDown();
  }
  QTCallBack Armed(long flags, Fixed rate, long refCon) {
    const QTCallBack callBack = NewCallBack(GetMovieTimeBase(movie), callBackAtRate);
    EXPECT_NE(callBack, nullptr);
    EXPECT_EQ(CallMeWhen(callBack, Record, refCon, flags, rate, 0), noErr);
    return callBack;
  }
  Movie movie = nullptr;
};

TEST_F(CallBacksTest, TriggersCompareTheNewRate) {
  const struct {
    long flags;
    Fixed rate;
    long refCon;
  } armings[] = {
      {triggerRateChange, 0, 1}, {triggerRateGT, 0x10000, 2}, {triggerRateLT, 0x10000, 3},
      {triggerRateEqual, 0x20000, 4}, {triggerRateNotEqual, 0x20000, 5}, {triggerRateGTE, 0x30000, 6},
  };
  std::vector<QTCallBack> made;
  for (const auto& arming : armings) made.push_back(Armed(arming.flags, arming.rate, arming.refCon));
  SetMovieRate(movie, 0x20000);
  EXPECT_TRUE(gCalls.empty()) << "called from MoviesTask only";
  MoviesTask(movie, 0);
  EXPECT_EQ(gCalls, (std::vector<long>{1, 2, 4})) << "any change, above 1.0, equal to 2.0";
  MoviesTask(movie, 0);
  EXPECT_EQ(gCalls.size(), 3u) << "each once";
  SetMovieRate(movie, 0x8000);
  SetMovieRate(movie, 0x40000);
  MoviesTask(movie, 0);
  EXPECT_EQ(gCalls, (std::vector<long>{1, 2, 4, 3, 5, 6})) << "a change between two tasks counts";
  for (QTCallBack callBack : made) DisposeCallBack(callBack);
}

TEST_F(CallBacksTest, ArmedAgainForTheNextChange) {
  const QTCallBack callBack = Armed(triggerRateEqual, 0, 7);
  StartMovie(movie);
  MoviesTask(movie, 0);
  EXPECT_TRUE(gCalls.empty());
  win32test::advanceClock(2000);
  MoviesTask(movie, 0);
  EXPECT_EQ(gCalls, (std::vector<long>{7})) << "stopped at its end";
  ASSERT_EQ(CallMeWhen(callBack, Record, 8, triggerRateEqual, 0, 0), noErr);
  MoviesTask(movie, 0);
  EXPECT_EQ(gCalls.size(), 1u) << "the rate is 0, but did not change since";
  GoToBeginningOfMovie(movie);
  StartMovie(movie);
  StopMovie(movie);
  SetMovieActive(movie, false);
  MoviesTask(nullptr, 0);
  EXPECT_EQ(gCalls.size(), 1u) << "MoviesTask for every movie serves active ones only";
  SetMovieActive(movie, true);
  MoviesTask(nullptr, 0);
  EXPECT_EQ(gCalls, (std::vector<long>{7, 8}));
  DisposeCallBack(callBack);
}

TEST_F(CallBacksTest, BadCallBacks) {
  EXPECT_EQ(NewCallBack(nullptr, callBackAtRate), nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
  EXPECT_EQ(NewCallBack(GetMovieTimeBase(movie), callBackAtTime), nullptr) << "at-rate ones only";
  EXPECT_EQ(CallMeWhen(reinterpret_cast<QTCallBack>(0x1234), Record, 0, 0, 0, 0), paramErr);
  const QTCallBack callBack = NewCallBack(GetMovieTimeBase(movie), callBackAtRate);
  EXPECT_EQ(CallMeWhen(callBack, nullptr, 0, 0, 0, 0), paramErr);
  EXPECT_EQ(qttest::liveCallBacks(), 1u);
  DisposeCallBack(callBack);
  DisposeCallBack(callBack);  // a second time: nothing
  EXPECT_EQ(qttest::liveCallBacks(), 0u);
}

// A procedure that disposes of the other due callback, and of its movie.
QTCallBack gOther = nullptr;
Movie gMovieToEnd = nullptr;
void DisposeOthers(QTCallBack self, long) {
  gCalls.push_back(1);
  DisposeCallBack(gOther);
  DisposeCallBack(self);
  DisposeMovie(gMovieToEnd);
}

TEST_F(CallBacksTest, AProcedureMayDisposeOfCallBacksAndMovies) {
  const Movie second = qttest::makeMovie(qttest::MovieSpec{600, {qttest::TrackSpec()}, {}});
  SetMovieActive(second, true);
  SetMovieActive(movie, true);
  const QTCallBack first = NewCallBack(GetMovieTimeBase(second), callBackAtRate);
  gOther = NewCallBack(GetMovieTimeBase(second), callBackAtRate);
  gMovieToEnd = second;
  ASSERT_EQ(CallMeWhen(first, DisposeOthers, 0, triggerRateChange, 0, 0), noErr);
  ASSERT_EQ(CallMeWhen(gOther, DisposeOthers, 0, triggerRateChange, 0, 0), noErr);
  SetMovieRate(second, 0x10000);
  MoviesTask(nullptr, 0);
  EXPECT_EQ(gCalls.size(), 1u) << "the other was disposed of before its turn";
  EXPECT_EQ(qttest::liveCallBacks(), 0u);
}

}  // namespace
