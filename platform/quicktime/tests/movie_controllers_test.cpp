// Movie controllers: attached to a movie, their bounds attached and detached, the actions
// they do and the action filter that sees each one first, and the edits they make with
// editing enabled, undo included.
#include <string>
#include <utility>
#include <vector>

#include "quicktime_test.h"

namespace {

constexpr Rect kMovieRect = {10, 20, 130, 180};

class MovieControllersTest : public QuickTimeTest {
 protected:
  void SetUp() override {
    QuickTimeTest::SetUp();
    movie_ = qttest::makeMovie({600, {qttest::TrackSpec()}, {}});  // ten frames of 60 units
    controller_ = NewMovieController(movie_, &kMovieRect, mcTopLeftMovie);
    ASSERT_NE(controller_, nullptr) << "error " << GetMoviesError();
  }
  void TearDown() override {
    DisposeMovieController(controller_);
    DisposeMovie(movie_);
    QuickTimeTest::TearDown();
  }

  static TimeRecord At(int64_t value, TimeScale scale) {
    TimeRecord record{};
    record.value.lo = static_cast<UInt32>(value);
    record.value.hi = static_cast<SInt32>(value >> 32);
    record.scale = scale;
    return record;
  }
  std::pair<TimeValue, TimeValue> Selection() const {
    TimeValue start = 0;
    TimeValue duration = 0;
    GetMovieSelection(movie_, &start, &duration);
    return {start, duration};
  }
  bool Flag(short action) const {
    Boolean value = 0;
    EXPECT_EQ(MCDoAction(controller_, action, &value), noErr) << "action " << action;
    return value != 0;
  }
  static void* Parameter(long value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

  Movie movie_ = nullptr;
  MovieController controller_ = nullptr;
};

// What a filter saw, and what it answers: true for the actions in `taken`.
struct FilterLog {
  std::vector<std::pair<short, void*>> seen;
  std::vector<short> taken;
  MovieController dispose = nullptr;  // disposed of from inside the filter when set
};

Boolean Filter(MovieController, short action, void* params, long refCon) {
  auto& log = *reinterpret_cast<FilterLog*>(refCon);
  log.seen.emplace_back(action, params);
  if (log.dispose != nullptr) DisposeMovieController(log.dispose);
  for (short taken : log.taken) {
    if (taken == action) return 1;
  }
  return 0;
}

TEST_F(MovieControllersTest, BoundsAttachedAndDetached) {
  EXPECT_EQ(MCGetIndMovie(controller_, 0), movie_);
  EXPECT_EQ(MCGetIndMovie(controller_, 1), nullptr) << "one movie";
  EXPECT_EQ(MCIsControllerAttached(controller_), 1);
  Rect bounds{};
  ASSERT_EQ(MCGetControllerBoundsRect(controller_, &bounds), noErr);
  EXPECT_EQ(bounds.top, 10);
  EXPECT_EQ(bounds.left, 20);
  EXPECT_EQ(bounds.bottom, 146) << "the movie, and the control bar below it";
  EXPECT_EQ(bounds.right, 180);
  ASSERT_EQ(MCSetControllerAttached(controller_, 0), noErr);
  EXPECT_EQ(MCIsControllerAttached(controller_), 0);
  ASSERT_EQ(MCGetControllerBoundsRect(controller_, &bounds), noErr);
  EXPECT_EQ(bounds.bottom - bounds.top, 16) << "the bar alone";
  EXPECT_EQ(bounds.top, 130);
  EXPECT_EQ(MCGetControllerBoundsRect(controller_, nullptr), paramErr);

  EXPECT_EQ(NewMovieController(nullptr, &kMovieRect, 0), nullptr);
  EXPECT_EQ(GetMoviesError(), invalidMovie);
  EXPECT_EQ(NewMovieController(movie_, nullptr, 0), nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
}

TEST_F(MovieControllersTest, SelectionActions) {
  TimeRecord begin = At(120, 600);
  EXPECT_EQ(MCDoAction(controller_, mcActionSetSelectionBegin, &begin), noErr);
  TimeRecord duration = At(1, 2);  // half a second in a time scale of its own
  EXPECT_EQ(MCDoAction(controller_, mcActionSetSelectionDuration, &duration), noErr);
  EXPECT_EQ(Selection(), std::make_pair(120L, 300L));
  begin = At(60, 0);  // no time scale: the movie's
  EXPECT_EQ(MCDoAction(controller_, mcActionSetSelectionBegin, &begin), noErr);
  EXPECT_EQ(Selection(), std::make_pair(60L, 300L)) << "the duration stays";

  TimeRecord bad = At(-1, 600);
  EXPECT_EQ(MCDoAction(controller_, mcActionSetSelectionBegin, &bad), invalidTime);
  bad = At(int64_t{1} << 40, 600);
  EXPECT_EQ(MCDoAction(controller_, mcActionSetSelectionDuration, &bad), invalidTime);
  EXPECT_EQ(MCDoAction(controller_, mcActionSetSelectionBegin, nullptr), paramErr);
  EXPECT_EQ(Selection(), std::make_pair(60L, 300L));
}

TEST_F(MovieControllersTest, PlayFlagsAndRate) {
  struct Case {
    short set;
    short get;
  };
  for (const Case& c :
       {Case{mcActionSetKeysEnabled, mcActionGetKeysEnabled}, Case{mcActionSetPlaySelection, mcActionGetPlaySelection},
        Case{mcActionSetPlayEveryFrame, mcActionGetPlayEveryFrame}}) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(MCDoAction(controller_, c.set, Parameter(0x101)), noErr) << "the low byte counts";
    EXPECT_TRUE(Flag(c.get));
    EXPECT_EQ(MCDoAction(controller_, c.set, Parameter(0x100)), noErr);
    EXPECT_FALSE(Flag(c.get));
    EXPECT_EQ(MCDoAction(controller_, c.get, nullptr), paramErr);
  }
  EXPECT_EQ(MCDoAction(controller_, mcActionSetPlayEveryFrame, Parameter(1)), noErr);
  EXPECT_EQ(qttest::moviePlayHints(movie_) & hintsPlayingEveryFrame, hintsPlayingEveryFrame);

  // Playing the selection plays it alone, as the active segment.
  SetMovieSelection(movie_, 120, 240);
  EXPECT_EQ(MCDoAction(controller_, mcActionSetPlaySelection, Parameter(1)), noErr);
  TimeValue start = 0;
  TimeValue duration = 0;
  GetMovieActiveSegment(movie_, &start, &duration);
  EXPECT_EQ(start, 120);
  EXPECT_EQ(duration, 240);
  EXPECT_EQ(MCDoAction(controller_, mcActionSetPlaySelection, Parameter(0)), noErr);
  GetMovieActiveSegment(movie_, &start, &duration);
  EXPECT_EQ(start, -1) << "the whole movie again";

  EXPECT_EQ(MCDoAction(controller_, mcActionPlay, Parameter(0x20000)), noErr);
  Fixed rate = 0;
  EXPECT_EQ(MCDoAction(controller_, mcActionGetPlayRate, &rate), noErr);
  EXPECT_EQ(rate, 0x20000);
  EXPECT_EQ(MCDoAction(controller_, 7777, nullptr), paramErr) << "an action it does not know";
}

TEST_F(MovieControllersTest, StepsOverFrames) {
  SetMovieRate(movie_, 1);  // too slow to move a unit while the test runs
  EXPECT_EQ(MCDoAction(controller_, mcActionStep, Parameter(3)), noErr);
  EXPECT_EQ(GetMovieRate(movie_), 0) << "stepping stops the movie";
  EXPECT_EQ(GetMovieTime(movie_, nullptr), 180);
  EXPECT_EQ(MCDoAction(controller_, mcActionStep, Parameter(-1)), noErr);
  EXPECT_EQ(GetMovieTime(movie_, nullptr), 120);
  EXPECT_EQ(MCDoAction(controller_, mcActionStep, Parameter(0x7FFFFFFF)), noErr);
  EXPECT_EQ(GetMovieTime(movie_, nullptr), 540) << "no further than the last frame";

  // Sound alone has no frames to step over.
  qttest::TrackSpec sound;
  sound.mediaType = FOUR_CHAR_CODE("soun");
  const Movie heard = qttest::makeMovie({600, {sound}, {}});
  const MovieController listening = NewMovieController(heard, &kMovieRect, 0);
  EXPECT_EQ(MCDoAction(listening, mcActionStep, Parameter(2)), noErr);
  EXPECT_EQ(GetMovieTime(heard, nullptr), 0);
  DisposeMovieController(listening);
  DisposeMovie(heard);
}

TEST_F(MovieControllersTest, StatusStrings) {
  char text[] = "Buffering";
  QTStatusStringRecord record{kStatusStringIsStreamingStatus, text};
  EXPECT_EQ(MCDoAction(controller_, mcActionShowStatusString, &record), noErr);
  EXPECT_EQ(qttest::controllerStatus(controller_), "Buffering");
  record.statusString = nullptr;
  EXPECT_EQ(MCDoAction(controller_, mcActionShowStatusString, &record), noErr);
  EXPECT_EQ(qttest::controllerStatus(controller_), "");
  EXPECT_EQ(MCDoAction(controller_, mcActionShowStatusString, nullptr), paramErr);
}

TEST_F(MovieControllersTest, TheFilterSeesEveryActionFirst) {
  FilterLog log;
  log.taken = {mcActionShowStatusString, mcActionSetSelectionBegin};
  ASSERT_EQ(
      MCSetActionFilterWithRefCon(controller_, NewMCActionFilterWithRefConUPP(Filter), reinterpret_cast<long>(&log)),
      noErr);
  TimeRecord begin = At(120, 600);
  char text[] = "Connecting";
  QTStatusStringRecord record{kStatusStringIsStreamingStatus, text};
  EXPECT_EQ(MCDoAction(controller_, mcActionSetSelectionBegin, &begin), noErr);
  EXPECT_EQ(MCDoAction(controller_, mcActionShowStatusString, &record), noErr);
  EXPECT_EQ(MCDoAction(controller_, mcActionStep, Parameter(2)), noErr);
  EXPECT_EQ(MCDoAction(controller_, 7777, nullptr), paramErr);
  const std::vector<std::pair<short, void*>> expected = {{mcActionSetSelectionBegin, &begin},
                                                         {mcActionShowStatusString, &record},
                                                         {mcActionStep, Parameter(2)},
                                                         {7777, nullptr}};
  EXPECT_EQ(log.seen, expected);
  EXPECT_EQ(Selection().first, 0) << "an action the filter took is not done again";
  EXPECT_EQ(qttest::controllerStatus(controller_), "");
  EXPECT_EQ(GetMovieTime(movie_, nullptr), 120) << "the others are";

  ASSERT_EQ(MCSetActionFilterWithRefCon(controller_, nullptr, 0), noErr);
  EXPECT_EQ(MCDoAction(controller_, mcActionShowStatusString, &record), noErr);
  EXPECT_EQ(log.seen.size(), 4u) << "no filter any more";
  EXPECT_EQ(qttest::controllerStatus(controller_), "Connecting");
}

TEST_F(MovieControllersTest, AFilterThatDisposesOfItsController) {
  const MovieController doomed = NewMovieController(movie_, &kMovieRect, 0);
  FilterLog log;
  log.dispose = doomed;
  MCSetActionFilterWithRefCon(doomed, Filter, reinterpret_cast<long>(&log));
  EXPECT_EQ(MCDoAction(doomed, mcActionStep, Parameter(1)), badComponentInstance);
  EXPECT_EQ(GetMovieTime(movie_, nullptr), 0);
  EXPECT_EQ(MCDoAction(doomed, mcActionStep, Parameter(1)), badComponentInstance);
  EXPECT_EQ(log.seen.size(), 1u);
}

TEST_F(MovieControllersTest, EditingPasteClearAndUndo) {
  const Movie source = qttest::makeMovie({600, {qttest::TrackSpec()}, {}});
  SetMovieSelection(movie_, 120, 120);
  for (const ComponentResult result :
       {MCClear(controller_), MCPaste(controller_, source), MCUndo(controller_), MCPaste(controller_, nullptr)}) {
    EXPECT_EQ(result, editingNotAllowed);
  }
  EXPECT_EQ(GetMovieDuration(movie_), 600) << "nothing was edited";
  EXPECT_EQ(MCIsEditingEnabled(controller_), 0);
  ASSERT_EQ(MCEnableEditing(controller_, 1), noErr);
  EXPECT_EQ(MCIsEditingEnabled(controller_), 1);
  EXPECT_EQ(MCUndo(controller_), noErr) << "nothing to undo";

  EXPECT_EQ(MCClear(controller_), noErr);
  EXPECT_EQ(GetMovieDuration(movie_), 480);
  EXPECT_TRUE(HasMovieChanged(movie_));
  EXPECT_EQ(MCUndo(controller_), noErr);
  EXPECT_EQ(GetMovieDuration(movie_), 600) << "the clear taken back";
  EXPECT_EQ(Selection(), std::make_pair(120L, 120L));
  EXPECT_FALSE(HasMovieChanged(movie_));

  EXPECT_EQ(MCPaste(controller_, source), noErr);
  EXPECT_EQ(GetMovieDuration(movie_), 1080);
  EXPECT_EQ(GetMovieTrackCount(movie_), 2);
  EXPECT_EQ(MCMovieChanged(controller_, movie_), noErr);
  EXPECT_EQ(MCMovieChanged(controller_, source), paramErr) << "not the controller's movie";
  EXPECT_EQ(MCUndo(controller_), noErr);
  EXPECT_EQ(GetMovieTrackCount(movie_), 1) << "the pasted track gone";
  EXPECT_EQ(GetMovieDuration(movie_), 600);
  EXPECT_EQ(MCUndo(controller_), noErr);
  EXPECT_EQ(GetMovieDuration(movie_), 600) << "undone once only";
  EXPECT_EQ(MCPaste(controller_, nullptr), noScrapErr) << "there is no scrap to paste";
  EXPECT_EQ(MCPaste(controller_, reinterpret_cast<Movie>(12345)), invalidMovie);
  DisposeMovie(source);
}

TEST_F(MovieControllersTest, OnlyControllersTakeControllerCalls) {
  ComponentDescription dataHandler{FOUR_CHAR_CODE("dhlr"), FOUR_CHAR_CODE("ptr "), 0, 0, 0};
  const ComponentInstance handler = OpenComponent(FindNextComponent(nullptr, &dataHandler));
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(MCIsControllerAttached(handler), badComponentSelector) << "a data handler has no such call";
  EXPECT_EQ(MCGetIndMovie(handler, 0), nullptr);
  CloseComponent(handler);
  EXPECT_EQ(MCDoAction(nullptr, mcActionStep, nullptr), badComponentInstance);

  ComponentDescription wanted{FOUR_CHAR_CODE("play"), 0, 0, 0, 0};
  EXPECT_EQ(CountComponents(&wanted), 1);
  const MovieController bare = OpenComponent(FindNextComponent(nullptr, &wanted));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(MCGetIndMovie(bare, 0), nullptr) << "opened without a movie";
  EXPECT_EQ(MCDoAction(bare, mcActionStep, Parameter(1)), invalidMovie);
  EXPECT_EQ(MCClear(bare), editingNotAllowed);
  CloseComponent(bare);
}

}  // namespace
