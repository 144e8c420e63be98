// The next interesting times of a movie: sample boundaries as they are displayed, through
// edits, forward and backward, within the active segment, of the media types asked for.
#include <fixtures.h>

#include <algorithm>
#include <set>
#include <vector>

#include "quicktime_test.h"

namespace {

constexpr OSType kVideo = FOUR_CHAR_CODE("vide");

class InterestingTimesTest : public QuickTimeTest {
 protected:
  void TearDown() override {
    if (movie != nullptr) DisposeMovie(movie);
    QuickTimeTest::TearDown();
  }
  struct Found {
    TimeValue time;
    TimeValue duration;
  };
  Found Next(short flags, TimeValue from, Fixed rate = 0x10000, OSType type = kVideo) {
    Found found{-2, -2};
    GetMovieNextInterestingTime(movie, flags, type != 0 ? 1 : 0, &type, from, rate, &found.time, &found.duration);
    return found;
  }
  Movie movie = nullptr;
};

TEST_F(InterestingTimesTest, FramesForwardAndBackward) {
  qttest::TrackSpec sound;
  sound.mediaType = FOUR_CHAR_CODE("soun");
  sound.sampleDuration = 150;
  sound.samples = 4;
  qttest::TrackSpec hidden;  // frames every 25 units, not enabled
  hidden.enabled = false;
  hidden.sampleDuration = 25;
  movie = qttest::makeMovie({600, {qttest::TrackSpec(), sound, hidden}, {}});
  struct Case {
    const char* what;
    short flags;
    TimeValue from;
    Fixed rate;
    OSType type;
    Found expected;
  };
  const Case cases[] = {
      {"the frame at the time itself", nextTimeStep | nextTimeEdgeOK, 0, 0x10000, kVideo, {0, 60}},
      {"the next frame", nextTimeStep, 0, 0x10000, kVideo, {60, 60}},
      {"from within a frame", nextTimeStep, 59, 0x10000, kVideo, {60, 60}},
      {"rate 0 looks forward", nextTimeStep, 130, 0, kVideo, {180, 60}},
      {"the last frame", nextTimeStep, 500, 0x10000, kVideo, {540, 60}},
      {"none after the last", nextTimeStep, 540, 0x10000, kVideo, {-1, 0}},
      {"none from the end", nextTimeStep | nextTimeEdgeOK, 600, 0x10000, kVideo, {-1, 0}},
      {"backward", nextTimeStep, 300, -0x10000, kVideo, {240, 60}},
      {"backward, the time itself", nextTimeStep | nextTimeEdgeOK, 300, -0x10000, kVideo, {300, 60}},
      {"backward from within a frame", nextTimeStep, 301, -0x10000, kVideo, {300, 60}},
      {"none before the first", nextTimeStep, 0, -0x10000, kVideo, {-1, 0}},
      {"sound only", nextTimeMediaSample, 10, 0x10000, FOUR_CHAR_CODE("soun"), {150, 150}},
      {"every enabled track", nextTimeMediaSample, 155, 0x10000, 0, {180, 60}},
      {"edits: the track's start", nextTimeTrackEdit | nextTimeEdgeOK, 0, 0x10000, kVideo, {0, 600}},
      {"edits: none after it", nextTimeTrackEdit, 0, 0x10000, kVideo, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Found found = Next(c.flags, c.from, c.rate, c.type);
    EXPECT_EQ(found.time, c.expected.time);
    EXPECT_EQ(found.duration, c.expected.duration);
  }
  TimeValue time = 0;
  GetMovieNextInterestingTime(movie, nextTimeStep, 1, nullptr, 0, 0x10000, &time, nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr) << "a media type that is not there";
}

TEST_F(InterestingTimesTest, WithinTheActiveSegment) {
  movie = qttest::makeMovie({600, {qttest::TrackSpec()}, {}});
  SetMovieActiveSegment(movie, 130, 200);
  EXPECT_EQ(Next(nextTimeStep, 0).time, 180) << "from before the segment, the first frame that starts in it";
  EXPECT_EQ(Next(nextTimeStep, 240).time, 300);
  EXPECT_EQ(Next(nextTimeStep, 300).time, -1) << "the segment ends at 330";
  EXPECT_EQ(Next(nextTimeStep, 500, -0x10000).time, 300) << "backward from past the segment";
  EXPECT_EQ(Next(nextTimeStep | nextTimeIgnoreActiveSegment, 0).time, 60);
  EXPECT_EQ(Next(nextTimeStep | nextTimeIgnoreActiveSegment, 300).time, 360);
}

TEST_F(InterestingTimesTest, ThroughEdits) {
  movie = qttest::makeMovie({600, {qttest::TrackSpec()}, {}});
  SetMovieSelection(movie, 90, 60);
  ClearMovieSelection(movie);
  // Shown: media 0-90, then media 150 on at 90: the third frame (120-180) until 120.
  EXPECT_EQ(Next(nextTimeStep, 60).time, 90);
  EXPECT_EQ(Next(nextTimeStep, 60).duration, 30);
  EXPECT_EQ(Next(nextTimeStep, 90).time, 120);
  EXPECT_EQ(Next(nextTimeStep, 120, -0x10000).time, 90);
  EXPECT_EQ(Next(nextTimeTrackEdit, 0).time, 90);
  EXPECT_EQ(Next(nextTimeTrackEdit, 0).duration, 450);
}

// Reordered frames are met as they are displayed: each step is later than the one before,
// at a frame's display time, and every frame the movie shows is met once.
TEST_F(InterestingTimesTest, ReorderedFramesInDisplayOrder) {
  movie = OpenMovie(qtfixtures::Reordered());
  ASSERT_NE(movie, nullptr);
  const Track track = GetMovieIndTrackType(movie, 1, kVideo, movieTrackMediaType);
  const Media media = GetTrackMedia(track);
  std::set<TimeValue64> displayTimes;
  for (SInt64 sample = 1; sample <= GetMediaSampleCount(media); ++sample) {
    TimeValue64 time = 0;
    SampleNumToMediaDisplayTime(media, sample, &time, nullptr);
    displayTimes.insert(time);
  }
  std::vector<TimeValue> steps;
  for (Found found = Next(nextTimeStep | nextTimeEdgeOK, 0); found.time >= 0; found = Next(nextTimeStep, found.time)) {
    ASSERT_TRUE(steps.empty() || found.time > steps.back());
    ASSERT_LT(steps.size(), 1000u);
    steps.push_back(found.time);
    const TimeValue shown = TrackTimeToMediaTime(found.time, track);
    EXPECT_TRUE(displayTimes.count(shown) != 0 || found.time == 0) << "at " << found.time << ", media " << shown;
  }
  // The first step is the movie's start, whatever frame it shows; then one a frame.
  const TimeValue first = TrackTimeToMediaTime(0, track);
  const auto later =
      std::count_if(displayTimes.begin(), displayTimes.end(), [&](TimeValue64 time) { return time > first; });
  EXPECT_EQ(static_cast<long>(steps.size()), 1 + later);
}

}  // namespace
