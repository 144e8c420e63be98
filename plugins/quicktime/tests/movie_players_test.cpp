// The Movieplayer methods through the player's movie controller, and the two filters that
// attach to a player's controller and raise Action for the actions they take.
#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

class MoviePlayersTest : public QuickTimePluginTest {
 protected:
  // A player showing a movie of ten video frames of 60 units each and a sound track.
  void SetUp() override {
    QuickTimePluginTest::SetUp();
    qttest::MovieSpec spec;
    spec.tracks.resize(2);
    spec.tracks[1].mediaType = Code("soun");
    movie_ = MovieOf(spec);
    player_ = Value(host().newObject("MoviePlayer"));
    host().setMoviePlayerMovie(player_.object(), movie_.object());
  }
  void TearDown() override {
    player_ = Value();
    movie_ = Value();
    QuickTimePluginTest::TearDown();
  }

  MovieController Controller() {
    return static_cast<MovieController>(host().moviePlayerController(player_.object()));
  }
  Movie QuickTime() { return QuickTimeMovieOf(movie_); }
  int32_t Integer(const char* method, std::vector<Value> args = {}) {
    return Call(player_, method, std::move(args)).integer();
  }
  std::pair<TimeValue, TimeValue> Selection() {
    TimeValue time = -1, duration = -1;
    GetMovieSelection(QuickTime(), &time, &duration);
    return {time, duration};
  }

  Value movie_;
  Value player_;
};

TEST_F(MoviePlayersTest, WithoutControllerEveryMethodAnswersItsFailureValue) {
  const auto controllerCalls = [] {
    return qttest::callsOf("MCDoAction") + qttest::callsOf("MCGetIndMovie") + qttest::callsOf("MCPaste");
  };
  const unsigned before = controllerCalls();
  {
    const Value player(host().newObject("MoviePlayer"));
    struct Case {
      const char* method;
      std::vector<Value> args;
      int32_t expected;
    };
    const std::vector<Case> cases = {
        {"ControlbarHeightKZV", {}, 0},  {"PasteKZV", {movie_}, -1},      {"MovieChangedKZV", {movie_}, -1},
        {"ClearKZV", {}, -1},            {"UndoKZV", {}, -1},             {"MovieChangedKZV", {}, -1},
        {"VolumeKZV", {}, 0},            {"ShowStatusMessage", {Text("x")}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(player, c.method, c.args).integer(), c.expected) << c.method;
    for (const char* method : {"EditableKZV", "PlaySelectionKZV", "PlayEveryFrameKZV", "KeysEnabledKZV"}) {
      EXPECT_FALSE(Call(player, method).boolean()) << method;
      host().set(player, method, Value(true));
    }
    host().set(player, "VolumeKZV", Value(100));
    for (const char* method : {"SelectAllKZV", "SelectNoneKZV", "RedrawKZV"}) Call(player, method);
    Call(player, "StepKZV", {Value(1)});
    EXPECT_TRUE(Call(player, "CutKZV").isNil());
  }
  EXPECT_EQ(controllerCalls(), before) << "no controller call";
}

TEST_F(MoviePlayersTest, SelectionStepsAndControlBar) {
  Call(player_, "SelectAllKZV");
  EXPECT_EQ(Selection(), std::make_pair(TimeValue{0}, TimeValue{600}));
  Call(player_, "SelectNoneKZV");
  EXPECT_EQ(Selection(), std::make_pair(TimeValue{0}, TimeValue{0}));
  Call(player_, "StepKZV", {Value(3)});
  EXPECT_EQ(GetMovieTime(QuickTime(), nullptr), 180);
  Call(player_, "StepKZV", {Value(-1)});
  EXPECT_EQ(GetMovieTime(QuickTime(), nullptr), 120);

  EXPECT_EQ(Integer("ControlbarHeightKZV"), 16) << "the bar alone, measured detached";
  EXPECT_EQ(MCIsControllerAttached(Controller()), 1) << "and attached again";
  MCSetControllerAttached(Controller(), 0);
  EXPECT_EQ(Integer("ControlbarHeightKZV"), 16);
  EXPECT_EQ(MCIsControllerAttached(Controller()), 0) << "a detached controller stays so";
}

TEST_F(MoviePlayersTest, EditingThroughTheController) {
  EXPECT_TRUE(Call(player_, "CutKZV").isNil());
  EXPECT_TRUE(Call(player_, "CopyKZV").isNil());
  EXPECT_FALSE(Call(player_, "EditableKZV").boolean());
  EXPECT_EQ(Integer("ClearKZV"), editingNotAllowed);
  host().set(player_, "EditableKZV", Value(true));
  EXPECT_TRUE(Call(player_, "EditableKZV").boolean());

  const unsigned pastes = qttest::callsOf("MCPaste");
  EXPECT_EQ(Integer("PasteKZV", {Value()}), -1);
  EXPECT_EQ(Integer("PasteKZV", {Value(host().newObject("Movie"))}), -1) << "a source without movie";
  EXPECT_EQ(qttest::callsOf("MCPaste"), pastes) << "the controller is not touched";

  qttest::MovieSpec one;
  one.tracks.resize(1);
  EXPECT_EQ(Integer("PasteKZV", {MovieOf(one)}), 0);
  EXPECT_EQ(GetMovieTrackCount(QuickTime()), 3);
  EXPECT_EQ(Integer("UndoKZV"), 0);
  EXPECT_EQ(GetMovieTrackCount(QuickTime()), 2);

  Call(player_, "SelectAllKZV");
  EXPECT_EQ(Integer("ClearKZV"), 0);
  EXPECT_EQ(GetMovieDuration(QuickTime()), 0);
  EXPECT_EQ(Integer("UndoKZV"), 0);
  EXPECT_EQ(GetMovieDuration(QuickTime()), 600);

  EXPECT_EQ(Integer("MovieChangedKZV"), 0);
  EXPECT_EQ(Integer("MovieChangedKZV", {movie_}), 0);
  EXPECT_EQ(Integer("MovieChangedKZV", {MovieOf(one)}), paramErr) << "not the controller's movie";
  EXPECT_EQ(Integer("MovieChangedKZV", {Value()}), -1);
}

TEST_F(MoviePlayersTest, VolumeStatusAndPlayFlags) {
  host().set(player_, "VolumeKZV", Value(0x1FFFF));
  EXPECT_EQ(GetMovieVolume(QuickTime()), -1) << "the low 16 bits";
  EXPECT_EQ(Integer("VolumeKZV"), -1) << "sign-extended";
  host().set(player_, "VolumeKZV", Value(0x80));
  EXPECT_EQ(Integer("VolumeKZV"), 0x80);

  EXPECT_EQ(Integer("ShowStatusMessage", {Text("Buffering")}), 0);
  EXPECT_EQ(qttest::controllerStatus(Controller()), "Buffering");
  EXPECT_EQ(Integer("ShowStatusMessage", {Value()}), 0);
  EXPECT_EQ(qttest::controllerStatus(Controller()), "");

  struct Flag {
    const char* property;
    bool initially;
  };
  for (const Flag& flag : {Flag{"PlaySelectionKZV", false}, Flag{"PlayEveryFrameKZV", false},
                           Flag{"KeysEnabledKZV", true}}) {
    SCOPED_TRACE(flag.property);
    EXPECT_EQ(Call(player_, flag.property).boolean(), flag.initially);
    host().set(player_, flag.property, Value(!flag.initially));
    EXPECT_EQ(Call(player_, flag.property).boolean(), !flag.initially);
    host().set(player_, flag.property, Value(flag.initially));
    EXPECT_EQ(Call(player_, flag.property).boolean(), flag.initially);
  }
}

TEST_F(MoviePlayersTest, AStatusFilterTakesOnlyStatusMessagesAndAnswersForThem) {
  const Value filter(host().newObject("QTStatusFilterKZV"));
  std::vector<std::pair<std::string, int32_t>> seen;
  bool answer = true;
  host().setEventHandler(filter.object(), "Action", [&](std::vector<Value>& args) {
    seen.emplace_back(args.at(0).text(), args.at(1).integer());
    return Value(answer);
  });
  EXPECT_EQ(Call(filter, "Attach", {player_}).integer(), 0);
  EXPECT_EQ(host().get(filter, "Player").object(), player_.object());

  Call(player_, "StepKZV", {Value(2)});
  Call(player_, "SelectAllKZV");
  EXPECT_TRUE(seen.empty()) << "no other action reaches the event";
  EXPECT_EQ(GetMovieTime(QuickTime(), nullptr), 120) << "and the controller does them";

  EXPECT_EQ(Integer("ShowStatusMessage", {Text("Connecting")}), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(std::string("Connecting"), int32_t{kStatusStringIsStreamingStatus}));
  EXPECT_EQ(qttest::controllerStatus(Controller()), "") << "handled: the controller shows nothing";
  answer = false;
  EXPECT_EQ(Integer("ShowStatusMessage", {Text("Playing")}), 0);
  EXPECT_EQ(qttest::controllerStatus(Controller()), "Playing") << "not handled: the controller shows it";

  Call(filter, "Close");
  EXPECT_TRUE(host().get(filter, "Player").isNil());
  Call(filter, "Close");
  Integer("ShowStatusMessage", {Text("Done")});
  EXPECT_EQ(seen.size(), 2u) << "a closed filter takes nothing";
}

TEST_F(MoviePlayersTest, AnActionFilterTakesEveryActionWithItsParameter) {
  const Value filter(host().newObject("MoviePlayerActionFilterKZV"));
  struct Seen {
    int32_t action;
    bool withParameter;
  };
  std::vector<Seen> seen;
  host().setEventHandler(filter.object(), "Action", [&](std::vector<Value>& args) {
    seen.push_back({args.at(0).integer(), !args.at(1).isNil()});
    return Value(args.at(0).integer() == mcActionStep);
  });
  EXPECT_EQ(Call(filter, "Attach", {player_}).integer(), 0);
  Call(player_, "StepKZV", {Value(0)});
  Call(player_, "StepKZV", {Value(2)});
  EXPECT_EQ(GetMovieTime(QuickTime(), nullptr), 0) << "the handler took the steps";
  Call(player_, "SelectNoneKZV");
  EXPECT_TRUE(Call(player_, "PlaySelectionKZV").boolean() == false);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].action, mcActionStep);
  EXPECT_FALSE(seen[0].withParameter) << "no parameter, a nil memoryblock";
  EXPECT_TRUE(seen[1].withParameter);
  EXPECT_EQ(seen[2].action, mcActionSetSelectionDuration);
  EXPECT_EQ(seen[3].action, mcActionGetPlaySelection);

  // Attaching again re-installs it; attaching to nothing detaches.
  EXPECT_EQ(Call(filter, "Attach", {player_}).integer(), 0);
  EXPECT_EQ(Call(filter, "Attach", {Value()}).integer(), -1);
  EXPECT_TRUE(host().get(filter, "Player").isNil());
  Call(player_, "StepKZV", {Value(1)});
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(GetMovieTime(QuickTime(), nullptr), 60);
  const Value bare(host().newObject("MoviePlayer"));
  EXPECT_EQ(Call(filter, "Attach", {bare}).integer(), -1) << "a player without controller";
}

TEST_F(MoviePlayersTest, AnAttachedFilterKeepsItsPlayerUntilItGoes) {
  for (const char* cls : {"QTStatusFilterKZV", "MoviePlayerActionFilterKZV"}) {
    SCOPED_TRACE(cls);
    {
      const Value filter(host().newObject(cls));
      EXPECT_EQ(Call(filter, "Attach", {player_}).integer(), 0);
      const MovieController controller = Controller();
      player_ = Value();
      EXPECT_EQ(qttest::liveComponentInstances(), 1u) << "the filter holds the player and its controller";
      player_ = host().get(filter, "Player");
      ASSERT_EQ(Controller(), controller);
    }
    // The filter went with its last reference: its destructor let the player go and took
    // itself out of the controller, which no longer calls it.
    Integer("ShowStatusMessage", {Text("after")});
    Call(player_, "StepKZV", {Value(1)});
  }
  EXPECT_EQ(GetMovieTime(QuickTime(), nullptr), 120);
}

}  // namespace
}  // namespace kzvqt
