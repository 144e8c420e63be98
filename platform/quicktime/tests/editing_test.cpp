// The selection and the edits made with it: clearing it out of a movie, pasting a movie in
// its place, adding another movie's selection as new tracks, and the changed mark they set.
#include <fixtures.h>

#include <string>
#include <vector>

#include "quicktime_test.h"

namespace {

class EditingTest : public QuickTimeTest {
 protected:
  void TearDown() override {
    for (Movie movie : movies_) DisposeMovie(movie);
    QuickTimeTest::TearDown();
  }
  Movie Made(const qttest::MovieSpec& spec) {
    movies_.push_back(qttest::makeMovie(spec));
    return movies_.back();
  }
  Movie Opened(const std::string& path) {
    movies_.push_back(OpenMovie(path));
    return movies_.back();
  }
  // Ten frames of 60 units at 600 a second, then a half-second sound track.
  Movie VideoAndSound() {
    qttest::TrackSpec sound;
    sound.mediaType = FOUR_CHAR_CODE("soun");
    sound.timeScale = 8000;
    sound.samples = 4000;
    sound.sampleDuration = 1;
    sound.sampleSize = 2;
    sound.samplesPerChunk = 800;
    return Made({600, {qttest::TrackSpec(), sound}, {}});
  }
  // The bytes of the sample the track shows at a time of its own.
  static std::string SampleShown(Track track, TimeValue time) {
    const TimeValue mediaTime = TrackTimeToMediaTime(time, track);
    Handle bytes = NewHandle(0);
    long size = 0;
    GetMediaSample(GetTrackMedia(track), bytes, 0, &size, mediaTime, nullptr, nullptr, nullptr, nullptr, 1, nullptr,
                   nullptr);
    std::string shown = BytesOf(bytes);
    DisposeHandle(bytes);
    return shown;
  }

 private:
  std::vector<Movie> movies_;
};

TEST_F(EditingTest, Selection) {
  const Movie movie = VideoAndSound();
  SetMovieSelection(movie, 120, 240);
  TimeValue start = 0;
  TimeValue duration = 0;
  GetMovieSelection(movie, &start, &duration);
  EXPECT_EQ(start, 120);
  EXPECT_EQ(duration, 240);
  EXPECT_FALSE(HasMovieChanged(movie)) << "choosing a selection changes nothing of the movie";
  SetMovieSelection(movie, -1, 10);
  EXPECT_EQ(GetMoviesError(), invalidTime);
  SetMovieSelection(movie, 10, -1);
  EXPECT_EQ(GetMoviesError(), invalidDuration);
  GetMovieSelection(movie, &start, &duration);
  EXPECT_EQ(start, 120) << "kept";
  EXPECT_EQ(duration, 240);
}

TEST_F(EditingTest, ClearingTheSelection) {
  const Movie movie = VideoAndSound();
  const Track video = GetMovieIndTrack(movie, 1);
  const Track sound = GetMovieIndTrack(movie, 2);
  SetMovieTimeValue(movie, 400);
  SetMovieSelection(movie, 90, 60);
  ClearMovieSelection(movie);
  EXPECT_EQ(GetMoviesError(), noErr);
  EXPECT_EQ(GetMovieDuration(movie), 540);
  EXPECT_EQ(GetTrackDuration(video), 540);
  EXPECT_EQ(GetTrackDuration(sound), 240) << "half a second less what was cut";
  EXPECT_EQ(TrackTimeToMediaTime(89, video), 89);
  EXPECT_EQ(TrackTimeToMediaTime(90, video), 150) << "what followed the selection moved up";
  EXPECT_EQ(TrackTimeToMediaTime(100, sound), 2133);
  EXPECT_EQ(SampleShown(video, 90), std::string(64, '\3')) << "the third frame, from 120 to 180";
  EXPECT_EQ(GetMovieTime(movie, nullptr), 340) << "the movie's time moved up with what it showed";
  TimeValue start = 0;
  TimeValue duration = 0;
  GetMovieSelection(movie, &start, &duration);
  EXPECT_EQ(start, 90);
  EXPECT_EQ(duration, 0);
  EXPECT_TRUE(HasMovieChanged(movie));

  ClearMovieChanged(movie);
  ClearMovieSelection(movie);
  EXPECT_FALSE(HasMovieChanged(movie)) << "an empty selection cuts nothing";

  SetMovieSelection(movie, 0, 10000);
  ClearMovieSelection(movie);
  EXPECT_EQ(GetMovieDuration(movie), 0);
  EXPECT_EQ(GetMovieTrackCount(movie), 2) << "the tracks stay, empty";
  EXPECT_EQ(GetTrackDuration(video), 0);
  EXPECT_EQ(GetMovieTime(movie, nullptr), 0);
}

TEST_F(EditingTest, AddingAnotherMoviesSelection) {
  const Movie source = VideoAndSound();
  qttest::MovieSpec spec{1000, {qttest::TrackSpec()}, {}};
  spec.tracks[0].timeScale = 1000;
  spec.tracks[0].sampleDuration = 100;
  const Movie movie = Made(spec);
  SetMovieSelection(source, 120, 240);
  SetMovieSelection(movie, 500, 0);
  AddMovieSelection(movie, source);
  EXPECT_EQ(GetMoviesError(), noErr);
  ASSERT_EQ(GetMovieTrackCount(movie), 3) << "the video and the sound of the selection";
  const Track video = GetMovieIndTrack(movie, 2);
  EXPECT_EQ(GetTrackID(video), 2);
  EXPECT_EQ(GetTrackID(GetMovieIndTrack(movie, 3)), 3);
  EXPECT_EQ(GetTrackDuration(video), 900) << "from the selection's start, 0.4 s in this movie's time scale";
  EXPECT_EQ(TrackTimeToMediaTime(499, video), -1) << "nothing before it";
  EXPECT_EQ(TrackTimeToMediaTime(600, video), 180);
  EXPECT_EQ(SampleShown(video, 600), std::string(64, '\4'));
  EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(movie, 3)), 800) << "the sound ends at half a second";
  TimeValue start = 0;
  TimeValue duration = 0;
  GetMovieSelection(movie, &start, &duration);
  EXPECT_EQ(start, 500);
  EXPECT_EQ(duration, 400) << "what was added";
  EXPECT_TRUE(HasMovieChanged(movie));
  EXPECT_FALSE(HasMovieChanged(source));
  EXPECT_EQ(GetMovieTrackCount(source), 2);

  // Into a selection that is not empty, fitted: 0.4 s played in 0.2 s.
  SetMovieSelection(movie, 0, 200);
  AddMovieSelection(movie, source);
  ASSERT_EQ(GetMovieTrackCount(movie), 5);
  const Track fitted = GetMovieIndTrack(movie, 4);
  EXPECT_EQ(GetTrackDuration(fitted), 200);
  EXPECT_EQ(TrackTimeToMediaTime(100, fitted), 240) << "twice as fast";

  SetMovieSelection(source, 0, 0);
  AddMovieSelection(movie, source);
  EXPECT_EQ(GetMovieTrackCount(movie), 5) << "an empty selection adds nothing";
  SetMovieSelection(source, 600, 100);
  AddMovieSelection(movie, source);
  EXPECT_EQ(GetMovieTrackCount(movie), 5) << "nor does one past the end";

  SetMovieSelection(movie, 0, 0);
  AddMovieSelection(movie, movie);
  EXPECT_EQ(GetMovieTrackCount(movie), 5) << "its own selection, empty";
  SetMovieSelection(movie, 0, 100);
  AddMovieSelection(movie, movie);
  EXPECT_EQ(GetMovieTrackCount(movie), 8) << "of its own selection, the tracks that show media there";
}

TEST_F(EditingTest, PastingAMovieInPlaceOfTheSelection) {
  const Movie movie = VideoAndSound();  // 600 units: video 600, sound 300
  qttest::MovieSpec spec{1000, {qttest::TrackSpec()}, {}};
  spec.tracks[0].timeScale = 1000;
  spec.tracks[0].samples = 2;
  spec.tracks[0].sampleDuration = 250;  // half a second in its own time scale
  const Movie source = Made(spec);
  const Track video = GetMovieIndTrack(movie, 1);
  SetMovieTimeValue(movie, 400);
  SetMovieSelection(movie, 120, 60);
  PasteMovieSelection(movie, source);
  EXPECT_EQ(GetMoviesError(), noErr);
  EXPECT_EQ(GetMovieDuration(movie), 840) << "the selection out, 300 units of the source in";
  EXPECT_EQ(GetTrackDuration(video), 840);
  EXPECT_EQ(TrackTimeToMediaTime(119, video), 119);
  EXPECT_EQ(TrackTimeToMediaTime(300, video), -1) << "the video waits while the source shows";
  EXPECT_EQ(TrackTimeToMediaTime(420, video), 180) << "what followed the selection, 300 units on";
  EXPECT_EQ(GetTrackDuration(GetMovieIndTrack(movie, 2)), 540) << "the sound moved on as well";
  ASSERT_EQ(GetMovieTrackCount(movie), 3);
  const Track pasted = GetMovieIndTrack(movie, 3);
  EXPECT_EQ(GetTrackDuration(pasted), 420);
  EXPECT_EQ(TrackTimeToMediaTime(119, pasted), -1);
  EXPECT_EQ(TrackTimeToMediaTime(270, pasted), 250);
  EXPECT_EQ(SampleShown(pasted, 270), std::string(64, ''));
  TimeValue start = 0;
  TimeValue duration = 0;
  GetMovieSelection(movie, &start, &duration);
  EXPECT_EQ(start, 120);
  EXPECT_EQ(duration, 300) << "what was pasted";
  EXPECT_EQ(GetMovieTime(movie, nullptr), 640) << "the time moved on with what it showed";
  EXPECT_TRUE(HasMovieChanged(movie));

  ClearMovieChanged(movie);
  PasteMovieSelection(movie, movie);
  EXPECT_FALSE(HasMovieChanged(movie)) << "a movie is not pasted into itself";
  PasteMovieSelection(movie, nullptr);
  EXPECT_EQ(GetMoviesError(), invalidMovie);
  EXPECT_EQ(GetMovieTrackCount(movie), 3);
}

TEST_F(EditingTest, AddedTracksKeepTheirReferencesAndTheirFile) {
  qttest::MovieSpec spec{600, {qttest::TrackSpec(), qttest::TrackSpec()}, {}};
  spec.tracks[1].mediaType = FOUR_CHAR_CODE("tmcd");
  spec.tracks[1].samples = 1;
  spec.tracks[1].sampleDuration = 600;
  spec.tracks[0].references = {{FOUR_CHAR_CODE("tmcd"), 2}};
  const std::string path = qtfixtures::Scratch("referring.mov");
  ASSERT_TRUE(qttest::writeMovieFile(spec, path));
  const Movie source = Opened(path);
  ASSERT_NE(source, nullptr);
  const Movie movie = Made({600, {qttest::TrackSpec()}, {}});
  SetMovieSelection(source, 0, 600);
  AddMovieSelection(movie, source);
  ASSERT_EQ(GetMovieTrackCount(movie), 3);
  const Track video = GetMovieIndTrack(movie, 2);
  EXPECT_EQ(GetTrackReference(video, FOUR_CHAR_CODE("tmcd"), 1), GetMovieIndTrack(movie, 3))
      << "the reference follows the time code track to its new ID";

  Handle reference = nullptr;
  OSType type = 0;
  ASSERT_EQ(GetMediaDataRef(GetTrackMedia(video), 1, &reference, &type, nullptr), noErr);
  EXPECT_EQ(type, FOUR_CHAR_CODE("alis")) << "the source's own file, named";
  FSSpec target{};
  Boolean changed = 0;
  EXPECT_EQ(ResolveAlias(nullptr, reference, &target, &changed), noErr);
  char resolved[512] = {};
  FSSpecToNativePathName(&target, resolved, sizeof resolved, 0);
  EXPECT_EQ(std::string(resolved), path);
  DisposeHandle(reference);
  EXPECT_EQ(SampleShown(video, 300), std::string(64, '\6'));
}

// ffprobe reads the edited movies as they were edited: a cut second shorter, the added
// tracks where they were added, each stream's packets those it shows.
TEST_F(EditingTest, EditedMoviesWrittenAreReadByFfprobe) {
  const std::string source = qtfixtures::Simple();  // one second: ten frames and 8000 sound samples
  const Movie cut = Opened(source);
  ASSERT_NE(cut, nullptr);
  const TimeScale scale = GetMovieTimeScale(cut);
  SetMovieSelection(cut, scale / 5, scale / 2);
  ClearMovieSelection(cut);
  const std::string cutPath = qtfixtures::Scratch("cut.mov");
  ASSERT_TRUE(qttest::writeMovieFile(cut, cutPath));
  const qtfixtures::Probe cutProbe = qtfixtures::ProbeFile(cutPath);
  ASSERT_EQ(cutProbe.streams.size(), 2u);
  EXPECT_NEAR(cutProbe.duration, 0.5, 0.01);
  for (const qtfixtures::Stream& stream : cutProbe.streams) {
    EXPECT_NEAR(stream.duration, 0.5, 0.01) << stream.type;
  }

  const Movie added = Opened(source);
  SetMovieSelection(added, 0, scale / 2);
  const Movie into = Opened(source);
  SetMovieSelection(into, scale, 0);
  AddMovieSelection(into, added);
  ASSERT_EQ(GetMoviesError(), noErr);
  const std::string addedPath = qtfixtures::Scratch("added.mov");
  ASSERT_TRUE(qttest::writeMovieFile(into, addedPath));
  const qtfixtures::Probe addedProbe = qtfixtures::ProbeFile(addedPath);
  ASSERT_EQ(addedProbe.streams.size(), 4u);
  EXPECT_NEAR(addedProbe.duration, 1.5, 0.01) << "half a second added after the first";
  EXPECT_EQ(addedProbe.streams[2].type, "video");
  EXPECT_EQ(addedProbe.streams[3].type, "audio");
}

}  // namespace
