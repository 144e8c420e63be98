// KZVQTCorePlugin's start-up: QuickTime's movie toolbox is entered before anything is
// registered, then QTUserDataKZV, the movie extension, QTMovieRateChangedKZV and
// QTSoundOutputKZV; without the movie toolbox the plug-in still registers everything, and
// what tests QuickTime's readiness answers its failure value.
#include "qt_core_test.h"

namespace kzvqtcore {
namespace {

using StartUpTest = QTCoreTest;
using rbhost::Registration;

TEST_F(StartUpTest, EntersMoviesThenRegistersInOrder) {
  Restart(5.9);  // the plug-in alone
  EXPECT_EQ(host().entryCalls("REALenterMovies"), 1);
  EXPECT_LT(host().firstCallOf("REALenterMovies"), host().firstCallOf("PluginRegisterClass"));
  const auto& plugins = host().registry().plugins();
  const auto core =
      std::find_if(plugins.begin(), plugins.end(), [](const auto& p) { return p->name == "KZVQTCorePlugin"; });
  ASSERT_NE(core, plugins.end());
  const auto& registrations = (*core)->registrations;
  ASSERT_EQ(registrations.size(), 4u);
  LoadMovieOpener();
  const std::pair<Registration::Kind, const char*> expected[] = {
      {Registration::Kind::Class, "QTUserDataKZV"},
      {Registration::Kind::Extension, "Movie"},
      {Registration::Kind::Class, "QTMovieRateChangedKZV"},
      {Registration::Kind::Class, "QTSoundOutputKZV"},
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(registrations[i].kind, expected[i].first) << i;
    EXPECT_EQ(registrations[i].cls->name, expected[i].second) << i;
  }
}

TEST_F(StartUpTest, WithoutQuickTimeReadyAccessKeysAndChannelsFail) {
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALenterMovies"); });
  LoadMovieOpener();
  const Value movie = MovieOf(VideoMovie());
  for (const char* method : {"RegisterAccessKeyKZV", "UnregisterAccessKeyKZV"}) {
    EXPECT_EQ(Call(movie, method, {Text("Key"), false, Text("secret")}).integer(), -1) << method;
  }
  EXPECT_EQ(qttest::callsOf("QTRegisterAccessKey") + qttest::callsOf("QTUnregisterAccessKey"), 0u);
  {
    const Value output = New("QTSoundOutputKZV");
    EXPECT_EQ(Get(output, "Handle").integer(), 0);
    EXPECT_EQ(Get(output, "Lasterror").integer(), -1);
    EXPECT_EQ(Get(output, "Format").text(), "fl32");
    EXPECT_EQ(qttest::callsOf("SndNewChannel"), 0u);
  }
  {
    // User data needs no readiness.
    const Value data = New("QTUserDataKZV");
    Call(data, "AddText", {Text("name"), 1, 0, Text("x")});
    EXPECT_EQ(Get(data, "Lasterror").integer(), 0);
    Call(data, "Close");
  }
}

}  // namespace
}  // namespace kzvqtcore
