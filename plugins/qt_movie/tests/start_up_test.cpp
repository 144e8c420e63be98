// KZVQTMoviePlugin's start-up: QuickTime's movie toolbox is entered before anything is
// registered, then the classes of tracks and sample descriptions, a base before its
// subclasses, and last the movie extension with its 65 methods; a host without the movie
// toolbox still gets every registration.
#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

using StartUpTest = QTMovieTest;

TEST_F(StartUpTest, EntersMoviesThenRegistersTheExtension) {
  for (const bool announces : {true, false}) {
    SCOPED_TRACE(announces ? "a host that takes the interface version" : "a host without RegisterPluginVersion");
    Restart(5.9, [announces](rbhost::Host& host) {
      if (!announces) host.removeEntry("RegisterPluginVersion");
    });
    EXPECT_EQ(host().firstCallOf("REALenterMovies"), announces ? 2 : 1);
    EXPECT_EQ(host().entryCalls("REALenterMovies"), 1);
    EXPECT_GT(host().firstCallOf("PluginRegisterClassExtension"), host().firstCallOf("REALenterMovies"));
    EXPECT_EQ(host().entryCalls("PluginRegisterClassExtension"), 1);
  }
  LoadMovieOpener();
}

TEST_F(StartUpTest, AHostWithoutMoviesStillGetsEverything) {
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALenterMovies"); });
  const auto& registrations = host().registry().plugins().front()->registrations;
  const std::vector<std::string> classes = {
      "QTSampleDescriptionKZV",         "QTVideoSampleDescriptionKZV", "QTSoundSampleDescriptionKZV",
      "QTSpriteSampleDescriptionKZV",   "QTMusicSampleDescriptionKZV", "QTThreeDeeSampleDescriptionKZV",
      "QTFlashSampleDescriptionKZV",    "QTTextSampleDescriptionKZV",  "QTTrackKZV",
      "QTChapterTrackKZV"};
  ASSERT_EQ(registrations.size(), classes.size() + 1) << "the classes, then the movie extension";
  for (size_t i = 0; i < classes.size(); ++i) {
    EXPECT_EQ(registrations[i].kind, rbhost::Registration::Kind::Class);
    EXPECT_EQ(registrations[i].cls->name, classes[i]);
  }
  EXPECT_EQ(registrations.back().kind, rbhost::Registration::Kind::Extension);
  LoadMovieOpener();
  const Value movie = MovieOf(VideoMovie());
  EXPECT_EQ(Call(movie, "TimeScaleKZV").integer(), 600) << "no method tests QuickTime's readiness";
}

}  // namespace
}  // namespace kzvqtmovie
