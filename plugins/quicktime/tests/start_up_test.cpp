// KZVQuickTimePlugin's start-up: QuickTime's movie toolbox is entered before anything is
// registered, and a host without it still gets every registration.
#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

using StartUpTest = QuickTimePluginTest;

const char* const kRegistrationEntries[] = {"PluginRegisterClass", "PluginRegisterClassExtension",
                                            "PluginRegisterMethod"};

// Right after the interface version, or first of all on a host that takes no version.
TEST_F(StartUpTest, EntersMoviesBeforeRegisteringAnything) {
  for (const bool announces : {true, false}) {
    SCOPED_TRACE(announces ? "a host that takes the interface version" : "a host without RegisterPluginVersion");
    if (!announces) Restart(5.9, [](rbhost::Host& host) { host.removeEntry("RegisterPluginVersion"); });
    EXPECT_EQ(host().firstCallOf("REALenterMovies"), announces ? 2 : 1);
    EXPECT_EQ(host().entryCalls("REALenterMovies"), 1);
    EXPECT_GT(host().firstCallOf("PluginRegisterClassExtension"), 0);
    for (const char* registration : kRegistrationEntries) {
      if (host().firstCallOf(registration) != 0) {
        EXPECT_GT(host().firstCallOf(registration), host().firstCallOf("REALenterMovies")) << registration;
      }
    }
  }
}

TEST_F(StartUpTest, AHostWithoutMoviesStillGetsEverything) {
  const size_t registrations = host().registry().plugins().front()->registrations.size();
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALenterMovies"); });
  EXPECT_EQ(host().registry().plugins().front()->registrations.size(), registrations);
  EXPECT_EQ(registrations, 20u) << "four classes, four extensions and twelve global methods";
  const std::string bytes = qtfixtures::ReadFile(qtfixtures::Simple());
  EXPECT_TRUE(Global("OpenMovieFromStringKZV", {Text(bytes), Value(), Value()}).isNil()) << "QuickTime is not ready";
}

}  // namespace
}  // namespace kzvqt
