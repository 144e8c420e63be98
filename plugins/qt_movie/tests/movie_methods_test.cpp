// The movie methods through the host, by their declared names: times, the active segment,
// the selection and its edits, rates, volumes, hints, playing on the virtual clock, the
// next frame of video, loading into memory, and the failure values of a movie object
// without a movie.
#include <functional>

#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

using MovieMethodsTest = QTMovieTest;

// Every method answers its failure value on a movie object without a movie, and asks
// QuickTime nothing.
TEST_F(MovieMethodsTest, AMovieObjectWithoutAMovie) {
  const Value empty = EmptyMovie();
  const Value graphics(host().pictureGraphics(host().newPicture(8, 8)));
  struct Case {
    const char* method;
    std::vector<Value> args;
    const char* expected;  // as the host describes the answer
  };
  const std::vector<Case> cases = {
      {"LoadStateKZV", {}, "Integer -1"},
      {"TimeKZV", {}, "Integer -1"},
      {"PosterTimeKZV", {}, "Integer -1"},
      {"DurationKZV", {}, "Double -1.000000"},
      {"DurationFramesKZV", {}, "Double -1.000000"},
      {"TimeScaleKZV", {}, "Integer 0"},
      {"TrackCountKZV", {}, "Integer -1"},
      {"VolumeKZV", {}, "Integer 0"},
      {"PreferredVolumeKZV", {}, "Integer 0"},
      {"RateKZV", {}, "Integer -1"},
      {"PreferredRateKZV", {}, "Integer -1"},
      {"ActiveKZV", {}, "False"},
      {"IsMovieDoneKZV", {}, "False"},
      {"HasMovieChangedKZV", {}, "False"},
      {"SelectionStartKZV", {}, "Double 0.000000"},
      {"SelectionLengthKZV", {}, "Double 0.000000"},
      {"SelectionStartFramesKZV", {}, "Integer 0"},
      {"SelectionLengthFramesKZV", {}, "Integer 0"},
      {"DeleteMovieSelectionKZV", {}, "Integer -1"},
      {"AddMovieSelectionKZV", {Value()}, "Integer -1"},
      {"AddMovieSelectionKZV", {EmptyMovie()}, "Integer -1"},
      {"LoadIntoRamKZV", {0.0, 1.0, 0}, "Integer -1"},
      {"LoadIntoRamFramesKZV", {0.0, 600.0, 0}, "Integer -1"},
      {"DrawMovieKZV", {graphics}, "Integer -1"},
      {"ShowMovieIntoRectKZV", {graphics, 0, 0, 8, 8}, "Integer -1"},
      {"HasQTChapterTrackKZV", {}, "False"},
      {"ChapterTrackKZV", {}, "nil"},
      {"GetTrackIndexKZV", {1}, "nil"},
      {"GetTrackIDKZV", {1}, "nil"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(empty, c.method, c.args).describe(), c.expected) << c.method;
  }
  for (const char* command : {"PlayKZV", "StopKZV", "GoToBeginningKZV", "GoToEndKZV", "ClearMovieChangedKZV"}) {
    Call(empty, command);
  }
  for (const char* hint : {"SetHighQualityKZV", "SetHintsSingleFieldKZV", "SetHintsDeinterlaceFieldsKZV",
                           "SetAllowBlackliningKZV", "SetAllowInterlaceKZV", "SetPlayingEveryFrameKZV"}) {
    Call(empty, hint, {true});
  }
  Call(empty, "SetActiveSegmentKZV", {1.0, 2.0});
  Call(empty, "SetActiveSegmentFramesKZV", {600, 1200});
  for (const char* setter : {"TimeKZV", "PosterTimeKZV", "VolumeKZV", "RateKZV", "SelectionStartFramesKZV"}) {
    Set(empty, setter, 5);
  }
  Set(empty, "ActiveKZV", true);
  Set(empty, "SelectionStartKZV", 1.0);

  // The byref values: the segment's become 0; the next frame's are left alone.
  std::vector<Value> segment = {7.5, 7.5};
  host().call(empty, "GetActiveSegmentKZV", segment);
  EXPECT_EQ(segment[0].number(), 0.0);
  EXPECT_EQ(segment[1].number(), 0.0);
  std::vector<Value> frames = {7, 7};
  host().call(empty, "GetActiveSegmentFramesKZV", frames);
  EXPECT_EQ(frames[0].integer(), 0);
  EXPECT_EQ(frames[1].integer(), 0);
  for (std::vector<Value> next : {std::vector<Value>{7, 8}, std::vector<Value>{7, 8, 1.0}}) {
    EXPECT_FALSE(host().call(empty, "NextInterestingVideoTimeKZV", next).boolean());
    EXPECT_EQ(next[0].integer(), 7);
    EXPECT_EQ(next[1].integer(), 8);
  }
  for (const char* operation : {"GetMovieTimeScale", "GetMovieTime", "GetMovieSelection", "SetMovieSelection",
                                "StartMovie", "SetMoviePlayHints", "GetMovieNextInterestingTime",
                                "GetMovieActiveSegment", "LoadMovieIntoRam", "ClearMovieSelection"}) {
    EXPECT_EQ(qttest::callsOf(operation), 0u) << operation << ": no QuickTime call without a movie";
  }
}

TEST_F(MovieMethodsTest, Times) {
  const Value movie = MovieOf(VideoMovie(15));
  EXPECT_EQ(Call(movie, "TimeScaleKZV").integer(), 600);
  EXPECT_EQ(Call(movie, "DurationKZV").number(), 1.5);
  EXPECT_EQ(Call(movie, "DurationFramesKZV").number(), 900.0);
  EXPECT_EQ(Call(movie, "LoadStateKZV").integer(), 100000) << "complete";
  EXPECT_EQ(Call(movie, "TrackCountKZV").integer(), 1);
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 0);
  Set(movie, "TimeKZV", 450);
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 450);
  Set(movie, "PosterTimeKZV", 300);
  EXPECT_EQ(Get(movie, "PosterTimeKZV").integer(), 300);
  EXPECT_TRUE(Call(movie, "HasMovieChangedKZV").boolean()) << "a new poster time is a change to the movie";
  Call(movie, "ClearMovieChangedKZV");
  EXPECT_FALSE(Call(movie, "HasMovieChangedKZV").boolean());
}

TEST_F(MovieMethodsTest, SegmentsInFramesAndSeconds) {
  const Value movie = MovieOf(VideoMovie(60));  // six seconds
  Call(movie, "SetActiveSegmentFramesKZV", {600, 1200});
  std::vector<Value> seconds = {0.0, 0.0};
  host().call(movie, "GetActiveSegmentKZV", seconds);
  EXPECT_EQ(seconds[0].number(), 1.0);
  EXPECT_EQ(seconds[1].number(), 2.0);

  Call(movie, "SetActiveSegmentFramesKZV", {0, 60});
  Call(movie, "SetActiveSegmentKZV", {1.0, 2.0});
  std::vector<Value> frames = {0, 0};
  host().call(movie, "GetActiveSegmentFramesKZV", frames);
  EXPECT_EQ(frames[0].integer(), 600) << "the same segment, from seconds";
  EXPECT_EQ(frames[1].integer(), 1200);
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 600) << "the time is kept within the segment";

  Call(movie, "SetActiveSegmentKZV", {0.9999, 0.5});
  host().call(movie, "GetActiveSegmentFramesKZV", frames);
  EXPECT_EQ(frames[0].integer(), 599) << "truncated, not rounded";
  EXPECT_EQ(frames[1].integer(), 300);
}

TEST_F(MovieMethodsTest, SelectionInSecondsAndFrames) {
  const Value movie = MovieOf(VideoMovie(30));
  Set(movie, "SelectionStartKZV", 0.9999);
  EXPECT_EQ(Get(movie, "SelectionStartFramesKZV").integer(), 599) << "truncated, not rounded";
  Set(movie, "SelectionLengthKZV", 1.5);
  EXPECT_EQ(Get(movie, "SelectionStartFramesKZV").integer(), 599) << "the start is kept";
  EXPECT_EQ(Get(movie, "SelectionLengthFramesKZV").integer(), 900);
  Set(movie, "SelectionStartFramesKZV", 300);
  EXPECT_EQ(Get(movie, "SelectionStartKZV").number(), 0.5);
  EXPECT_EQ(Get(movie, "SelectionLengthKZV").number(), 1.5) << "the length is kept";
  Set(movie, "SelectionLengthFramesKZV", 120);
  EXPECT_EQ(Get(movie, "SelectionLengthKZV").number(), 0.2);
  EXPECT_EQ(Get(movie, "SelectionStartFramesKZV").integer(), 300);
  Set(movie, "SelectionStartKZV", -1.0);
  EXPECT_EQ(Get(movie, "SelectionStartFramesKZV").integer(), 300) << "QuickTime refuses a start before the movie";
  EXPECT_FALSE(Call(movie, "HasMovieChangedKZV").boolean()) << "a selection is no change to the movie";
}

TEST_F(MovieMethodsTest, EditsWithTheSelection) {
  const Value movie = MovieOf(VideoMovie(30));
  Set(movie, "SelectionStartFramesKZV", 600);
  Set(movie, "SelectionLengthFramesKZV", 600);
  EXPECT_EQ(Call(movie, "DeleteMovieSelectionKZV").integer(), noErr);
  EXPECT_EQ(Call(movie, "DurationKZV").number(), 2.0);
  EXPECT_EQ(Get(movie, "SelectionLengthFramesKZV").integer(), 0);
  EXPECT_TRUE(Call(movie, "HasMovieChangedKZV").boolean());

  const Value source = MovieOf(VideoMovie(10));
  Set(source, "SelectionLengthKZV", 1.0);
  Set(movie, "SelectionStartKZV", 2.0);
  EXPECT_EQ(Call(movie, "AddMovieSelectionKZV", {source}).integer(), noErr);
  EXPECT_EQ(Call(movie, "TrackCountKZV").integer(), 2);
  EXPECT_EQ(Call(movie, "DurationKZV").number(), 3.0) << "added after its end";
  EXPECT_EQ(Call(source, "TrackCountKZV").integer(), 1);
  EXPECT_EQ(Call(movie, "AddMovieSelectionKZV", {Value()}).integer(), -1);
  EXPECT_EQ(Call(movie, "AddMovieSelectionKZV", {EmptyMovie()}).integer(), -1);
  EXPECT_EQ(Call(EmptyMovie(), "AddMovieSelectionKZV", {source}).integer(), -1);
}

TEST_F(MovieMethodsTest, RatesVolumesAndHints) {
  const Value movie = MovieOf(VideoMovie());
  EXPECT_EQ(Get(movie, "PreferredRateKZV").integer(), 0x10000);
  Set(movie, "PreferredRateKZV", 0x8000);
  EXPECT_EQ(Get(movie, "PreferredRateKZV").integer(), 0x8000);
  EXPECT_EQ(Get(movie, "RateKZV").integer(), 0);
  Set(movie, "RateKZV", 0x20000);
  EXPECT_EQ(Get(movie, "RateKZV").integer(), 0x20000) << "the raw 16.16 rate";
  struct Volume {
    int32_t set, read;
  };
  for (const char* method : {"VolumeKZV", "PreferredVolumeKZV"}) {
    for (const Volume v : {Volume{0x80, 0x80}, Volume{-256, -256}, Volume{0x1FFFF, -1}, Volume{0x10100, 0x100}}) {
      Set(movie, method, v.set);
      EXPECT_EQ(Get(movie, method).integer(), v.read) << method << " " << v.set << ": its low 16 bits, sign-extended";
    }
  }
  struct Hint {
    const char* method;
    long flag;
  };
  const Hint hints[] = {
      {"SetHighQualityKZV", 0x100},
      {"SetHintsSingleFieldKZV", 0x100000},
      {"SetHintsDeinterlaceFieldsKZV", 0x4000000},
      {"SetAllowBlackliningKZV", 0x4000},
      {"SetAllowInterlaceKZV", 0x40},
      {"SetPlayingEveryFrameKZV", 0x40000},
  };
  const Movie quickTimeMovie = QuickTimeMovieOf(movie);
  long all = 0;
  for (const Hint& hint : hints) {
    Call(movie, hint.method, {true});
    all |= hint.flag;
    EXPECT_EQ(qttest::moviePlayHints(quickTimeMovie), all) << hint.method << " sets its hint alone";
  }
  for (const Hint& hint : hints) {
    Call(movie, hint.method, {false});
    all &= ~hint.flag;
    EXPECT_EQ(qttest::moviePlayHints(quickTimeMovie), all) << hint.method << " clears its hint alone";
  }
}

// The movie's time follows the virtual clock at its rate and stops at the end of its
// active segment.
TEST_F(MovieMethodsTest, PlayingOnTheClock) {
  win32test::useVirtualClock(1000);
  const Value movie = MovieOf(VideoMovie(30));  // three seconds
  Set(movie, "ActiveKZV", false);
  EXPECT_FALSE(Get(movie, "ActiveKZV").boolean());
  Call(movie, "SetActiveSegmentKZV", {0.5, 1.5});
  Call(movie, "PlayKZV");
  EXPECT_TRUE(Get(movie, "ActiveKZV").boolean()) << "playing makes it active";
  EXPECT_EQ(Get(movie, "RateKZV").integer(), 0x10000);
  win32test::advanceClock(500);
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 600);
  EXPECT_FALSE(Call(movie, "IsMovieDoneKZV").boolean());
  Set(movie, "RateKZV", 0x20000);
  win32test::advanceClock(250);
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 900) << "twice as fast";
  win32test::advanceClock(2000);
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 1200) << "held at the end of the segment";
  EXPECT_EQ(Get(movie, "RateKZV").integer(), 0) << "stopped there";
  EXPECT_TRUE(Call(movie, "IsMovieDoneKZV").boolean());
  Call(movie, "GoToBeginningKZV");
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 300);
  Call(movie, "PlayKZV");
  win32test::advanceClock(100);
  Call(movie, "StopKZV");
  win32test::advanceClock(1000);
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 360) << "where it stopped";
  Call(movie, "GoToEndKZV");
  EXPECT_EQ(Get(movie, "TimeKZV").integer(), 1200);
}

TEST_F(MovieMethodsTest, NextFrameOfVideo) {
  qttest::MovieSpec spec = VideoMovie();
  qttest::TrackSpec sound;
  sound.mediaType = FOUR_CHAR_CODE("soun");
  sound.sampleDuration = 25;
  sound.samples = 24;
  spec.tracks.push_back(sound);  // only video counts
  const Value movie = MovieOf(spec);
  struct Case {
    int32_t from;
    std::vector<Value> rate;  // none: the variant without
    int32_t time, duration;
  };
  const Case cases[] = {
      {0, {}, 0, 60},  // at 0, the frame at 0 itself
      {1, {}, 60, 60},        {60, {}, 120, 60},      {540, {}, -1, 0},           {0, {1.0}, 0, 60},
      {300, {-1.0}, 240, 60}, {301, {-0.5}, 300, 60}, {300, {-0.00001}, 360, 60},  // truncated toward zero: rate 0,
                                                                                   // forward
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from));
    std::vector<Value> args = {c.from, 99};
    args.insert(args.end(), c.rate.begin(), c.rate.end());
    EXPECT_TRUE(host().call(movie, "NextInterestingVideoTimeKZV", args).boolean());
    EXPECT_EQ(args[0].integer(), c.time);
    EXPECT_EQ(args[1].integer(), c.duration);
  }
}

TEST_F(MovieMethodsTest, NextFrameWhenQuickTimeFails) {
  const Value movie = MovieOf(VideoMovie());
  qttest::failCall("GetMovieNextInterestingTime", 1);
  std::vector<Value> args = {60, 7};
  EXPECT_TRUE(host().call(movie, "NextInterestingVideoTimeKZV", args).boolean()) << "whatever QuickTime reports";
  EXPECT_EQ(args[0].integer(), 60) << "left as it was";
  EXPECT_EQ(args[1].integer(), 7);
}

TEST_F(MovieMethodsTest, LoadingIntoMemory) {
  const Value movie = MovieOfFile(qtfixtures::Simple());
  const Movie quickTimeMovie = QuickTimeMovieOf(movie);
  EXPECT_EQ(Call(movie, "LoadIntoRamKZV", {0.0, 0.5, int32_t{keepInRam}}).integer(), noErr);
  const uint64_t half = qttest::movieBytesInRam(quickTimeMovie);
  EXPECT_GT(half, 0u);
  EXPECT_EQ(Call(movie, "LoadIntoRamKZV", {0.0, 1.0, int32_t{keepInRam}}).integer(), noErr);
  EXPECT_GT(qttest::movieBytesInRam(quickTimeMovie), half);
  EXPECT_EQ(Call(movie, "LoadIntoRamFramesKZV", {0.0, Call(movie, "DurationFramesKZV").number(), int32_t{flushFromRam}})
                .integer(),
            noErr);
  EXPECT_EQ(qttest::movieBytesInRam(quickTimeMovie), 0u);
  EXPECT_EQ(Call(movie, "LoadIntoRamKZV", {-1.0, 1.0, 0}).integer(), invalidTime);
  EXPECT_EQ(Call(movie, "LoadIntoRamFramesKZV", {0.0, -1.5, 0}).integer(), invalidDuration);
}

TEST_F(MovieMethodsTest, WhatOtherPartsBringAnswersNothingYet) {
  const Value movie = MovieOf(VideoMovie());
  const Value graphics(host().pictureGraphics(host().newPicture(8, 8)));
  EXPECT_EQ(Call(movie, "DrawMovieKZV", {graphics}).integer(), -1) << "no QuickTime port in a host graphics";
  EXPECT_EQ(Call(movie, "DrawMovieIntoRectKZV", {graphics, 0, 0, 4, 4}).integer(), -1);
  EXPECT_EQ(Call(movie, "ShowMovieKZV", {graphics}).integer(), -1);
  EXPECT_EQ(Call(movie, "ShowMovieIntoRectKZV", {graphics, 0, 0, 4, 4}).integer(), -1);
  EXPECT_TRUE(Call(movie, "ChapterTrackKZV").isNil()) << "it has no chapters";
  EXPECT_THROW(Set(movie, "ChapterTrackKZV", Value()), rbhost::HostError) << "it has no setter";
  EXPECT_FALSE(Call(movie, "HasQTChapterTrackKZV").boolean());
  Call(movie, "DeleteTimeCodeTracksKZV");
  EXPECT_FALSE(Call(movie, "HasTimeCodeTrackKZV").boolean());
  EXPECT_TRUE(Call(movie, "CurrentTimeCodeStringKZV").isNil());
  EXPECT_EQ(Call(movie, "AddTimeCodeToMovieKZV", {Value()}).integer(), 0);
  Set(movie, "TimeCodeDisplayedKZV", true);
  EXPECT_FALSE(Get(movie, "TimeCodeDisplayedKZV").boolean());
  EXPECT_TRUE(Call(movie, "MetaDataKZV").isNil());
  EXPECT_EQ(Call(movie, "TrackCountKZV").integer(), 1) << "the movie is left as it was";
}

}  // namespace
}  // namespace kzvqtmovie
