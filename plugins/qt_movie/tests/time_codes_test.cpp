// Time codes through the host: QTTimeCodeCreationParametersKZV's defaults, time code
// tracks added, shown and removed by the movie methods, the current time code as text
// (the text ffprobe reads from the movie flattened), and QTTimeCodeKZV's properties over
// its definition and record.
#include "qt_movie_test.h"

namespace kzvqtmovie {
namespace {

using TimeCodesTest = QTMovieTest;

constexpr OSType kTimeCode = FOUR_CHAR_CODE("tmcd");

Track TimeCodeTrack(Movie movie, long index = 1) {
  return GetMovieIndTrackType(movie, index, kTimeCode, movieTrackMediaType);
}

TimeCodeDef DefinitionOf(Track track) {
  TimeCodeDef definition{};
  TimeCodeRecord record{};
  TCGetTimeCodeAtTime(GetMediaHandler(GetTrackMedia(track)), 0, nullptr, &definition, &record, nullptr);
  return definition;
}

TimeCodeRecord RecordAtStart(Track track) {
  TimeCodeRecord record{};
  TCGetTimeCodeAtTime(GetMediaHandler(GetTrackMedia(track)), 0, nullptr, nullptr, &record, nullptr);
  return record;
}

TEST_F(TimeCodesTest, NewParametersHaveTheirDefaults) {
  const Value parameters(host().newObject("QTTimeCodeCreationParametersKZV"));
  const struct {
    const char* property;
    const char* expected;
  } kDefaults[] = {
      {"Height", "Integer 20"},         {"UseTimeCode", "True"},        {"DropFrames", "True"},
      {"IsNeg", "False"},               {"Use24Hours", "True"},         {"FrameDuration", "Integer 100"},
      {"NumberOfFrames", "Integer 30"}, {"Hours", "Integer 0"},         {"Minutes", "Integer 0"},
      {"Seconds", "Integer 0"},         {"TimeScale", "Integer 2997"},  {"Frames", "Integer 0"},
      {"CounterStartValue", "Integer 0"}, {"DisplayBelowVideo", "True"}, {"DisplayTimeCode", "False"},
      {"FontFace", "Integer -1"},       {"FontSize", "Integer -1"},     {"FontForeColor", "Integer 0"},
      {"FontBackColor", "Integer 16777215"},
  };
  for (const auto& d : kDefaults) EXPECT_EQ(Get(parameters, d.property).describe(), d.expected) << d.property;
  EXPECT_EQ(Get(parameters, "SourceName").text(), "KZV REALbasic Plugin");
  EXPECT_EQ(Get(parameters, "FontName").text(), "Monaco");
  Call(parameters, "Close");
  EXPECT_TRUE(Get(parameters, "SourceName").isNil());
  EXPECT_TRUE(Get(parameters, "FontName").isNil());
  Call(parameters, "Close");  // harmless again
}

TEST_F(TimeCodesTest, AddingATimeCodeTrackBelowTheVideo) {
  const Value movie = MovieOf(VideoMovie());  // 160 x 120, one second
  const Value parameters(host().newObject("QTTimeCodeCreationParametersKZV"));
  Set(parameters, "Hours", 1);
  EXPECT_FALSE(Call(movie, "HasTimeCodeTrackKZV").boolean());
  EXPECT_TRUE(Call(movie, "CurrentTimeCodeStringKZV").isNil());
  EXPECT_EQ(Call(movie, "AddTimeCodeToMovieKZV", {parameters}).integer(), 0);
  // Monaco at 12 points: 9 above the baseline, 3 below, 2 of room.
  EXPECT_EQ(Get(parameters, "Height").integer(), 14 << 16) << "the parameters' height raised to the text's";
  EXPECT_TRUE(Call(movie, "HasTimeCodeTrackKZV").boolean());
  EXPECT_EQ(Call(movie, "CurrentTimeCodeStringKZV").text(), "01:00:00;00");
  Set(movie, "TimeKZV", 300);
  EXPECT_EQ(Call(movie, "CurrentTimeCodeStringKZV").text(), "01:00:00;14");

  const Movie quickTime = QuickTimeMovieOf(movie);
  const Track track = TimeCodeTrack(quickTime);
  ASSERT_NE(track, nullptr);
  const Track video = GetMovieIndTrack(quickTime, 1);
  EXPECT_EQ(GetTrackReference(video, kTimeCode, 1), track);
  Fixed width = 0;
  Fixed height = 0;
  GetTrackDimensions(track, &width, &height);
  EXPECT_EQ(width, 160 << 16);
  EXPECT_EQ(height, 14 << 16);
  MatrixRecord matrix{};
  GetTrackMatrix(track, &matrix);
  EXPECT_EQ(matrix.matrix[2][1], 120 << 16) << "below the video";
  EXPECT_FALSE(GetTrackEnabled(track));
  EXPECT_EQ(GetTrackDuration(track), 600);
  EXPECT_EQ(DefinitionOf(track).flags, tcDropFrame | tc24HourMax);
  TCTextOptions options{};
  TCGetDisplayOptions(GetMediaHandler(GetTrackMedia(track)), &options);
  EXPECT_EQ(options.txFont, 4);
  EXPECT_EQ(options.backColor.red, 0xFFFF);
  UserData source = nullptr;
  TCGetTimeCodeAtTime(GetMediaHandler(GetTrackMedia(track)), 0, nullptr, nullptr, nullptr, &source);
  ASSERT_NE(source, nullptr);
  Handle name = NewHandle(0);
  EXPECT_EQ(GetUserDataText(source, name, FOUR_CHAR_CODE("name"), 1, 0), noErr);
  EXPECT_EQ(std::string(*name, static_cast<size_t>(GetHandleSize(name))), "KZV REALbasic Plugin");
  DisposeHandle(name);
  DisposeUserData(source);
  Call(parameters, "Close");
}

TEST_F(TimeCodesTest, CountersNegativeTimesAndFonts) {
  const Value movie = MovieOf(VideoMovie());
  const Value counter(host().newObject("QTTimeCodeCreationParametersKZV"));
  Set(counter, "UseTimeCode", false);
  Set(counter, "CounterStartValue", 1234);
  Set(counter, "DisplayBelowVideo", false);
  Set(counter, "DisplayTimeCode", true);
  Set(counter, "FontSize", 24);
  Set(counter, "FontForeColor", 0x102030);
  Set(counter, "Height", 40 << 16);
  EXPECT_EQ(Call(movie, "AddTimeCodeToMovieKZV", {counter}).integer(), 0);
  EXPECT_EQ(Get(counter, "Height").integer(), 40 << 16) << "a height above the text's stays";
  const Movie quickTime = QuickTimeMovieOf(movie);
  const Track track = TimeCodeTrack(quickTime);
  EXPECT_EQ(DefinitionOf(track).flags, tcCounter) << "exactly the counter flag";
  EXPECT_EQ(RecordAtStart(track).c.counter, 1234);
  Handle sample = NewHandle(0);
  EXPECT_EQ(GetMediaSample(GetTrackMedia(track), sample, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 1, nullptr,
                           nullptr),
            noErr);
  EXPECT_EQ(std::string(*sample, 4), std::string("\0\0\x04\xD2", 4)) << "the counter's frame number, big-endian";
  DisposeHandle(sample);
  EXPECT_EQ(Call(movie, "CurrentTimeCodeStringKZV").text(), "1234");
  EXPECT_TRUE(GetTrackEnabled(track));
  EXPECT_TRUE(Call(movie, "TimeCodeDisplayedKZV").boolean());
  MatrixRecord matrix{};
  GetTrackMatrix(track, &matrix);
  EXPECT_EQ(matrix.matrix[2][1], 0);
  Fixed height = 0;
  GetTrackDimensions(track, nullptr, &height);
  EXPECT_EQ(height, (18 + 6 + 2) << 16) << "the text's height at 24 points";
  TCTextOptions options{};
  TCGetDisplayOptions(GetMediaHandler(GetTrackMedia(track)), &options);
  EXPECT_EQ(options.txSize, 24);
  EXPECT_EQ(options.foreColor.red, 0x1010);
  EXPECT_EQ(options.foreColor.blue, 0x3030);
  Call(counter, "Close");

  const Value negative = MovieOf(VideoMovie());
  const Value parameters(host().newObject("QTTimeCodeCreationParametersKZV"));
  Set(parameters, "DropFrames", false);  // 00:05:00;00 is a frame drop frame leaves out
  Set(parameters, "IsNeg", true);
  Set(parameters, "Minutes", 5);
  Set(parameters, "FontName", Value(host().string("No Such Font")));
  EXPECT_EQ(Call(negative, "AddTimeCodeToMovieKZV", {parameters}).integer(), 0);
  const Track negativeTrack = TimeCodeTrack(QuickTimeMovieOf(negative));
  EXPECT_EQ(RecordAtStart(negativeTrack).t.minutes, 0x85);
  EXPECT_EQ(Call(negative, "CurrentTimeCodeStringKZV").text(), "-00:05:00:00");
  TCTextOptions unknown{};
  TCGetDisplayOptions(GetMediaHandler(GetTrackMedia(negativeTrack)), &unknown);
  EXPECT_EQ(unknown.txFont, 0) << "a font none has: the system font";
  Call(parameters, "Close");
}

TEST_F(TimeCodesTest, WithoutVideoOrMovieNothingIsAdded) {
  qttest::TrackSpec sound;
  sound.mediaType = FOUR_CHAR_CODE("soun");
  sound.format = FOUR_CHAR_CODE("twos");
  const Value soundOnly = MovieOf({600, {sound}, {}});
  const Value parameters(host().newObject("QTTimeCodeCreationParametersKZV"));
  EXPECT_EQ(Call(soundOnly, "AddTimeCodeToMovieKZV", {parameters}).integer(), -2030);
  EXPECT_EQ(GetMovieTrackCount(QuickTimeMovieOf(soundOnly)), 1) << "nothing added";
  EXPECT_EQ(Call(soundOnly, "AddTimeCodeToMovieKZV", {Value()}).integer(), paramErr);

  const Value empty = EmptyMovie();
  EXPECT_EQ(Call(empty, "AddTimeCodeToMovieKZV", {parameters}).integer(), 0);
  EXPECT_FALSE(Call(empty, "HasTimeCodeTrackKZV").boolean());
  EXPECT_TRUE(Call(empty, "CurrentTimeCodeStringKZV").isNil());
  EXPECT_FALSE(Call(empty, "TimeCodeDisplayedKZV").boolean());
  Set(empty, "TimeCodeDisplayedKZV", true);
  Call(empty, "DeleteTimeCodeTracksKZV");
  EXPECT_TRUE(Call(empty, "MetaDataKZV").isNil());
  Call(parameters, "Close");
}

TEST_F(TimeCodesTest, ShowingAndRemovingTimeCodeTracks) {
  const Value movie = MovieOf(VideoMovie());
  const Value parameters(host().newObject("QTTimeCodeCreationParametersKZV"));
  Call(movie, "DeleteTimeCodeTracksKZV");  // none: nothing happens
  EXPECT_EQ(GetMovieTrackCount(QuickTimeMovieOf(movie)), 1);
  EXPECT_EQ(Call(movie, "AddTimeCodeToMovieKZV", {parameters}).integer(), 0);
  EXPECT_EQ(Call(movie, "AddTimeCodeToMovieKZV", {parameters}).integer(), 0);
  const Movie quickTime = QuickTimeMovieOf(movie);
  const Track video = GetMovieIndTrack(quickTime, 1);
  EXPECT_EQ(GetTrackReferenceCount(video, kTimeCode), 2);

  EXPECT_FALSE(Call(movie, "TimeCodeDisplayedKZV").boolean());
  Set(movie, "TimeCodeDisplayedKZV", true);
  EXPECT_TRUE(Call(movie, "TimeCodeDisplayedKZV").boolean());
  EXPECT_TRUE(GetTrackEnabled(TimeCodeTrack(quickTime)));
  EXPECT_FALSE(GetTrackEnabled(TimeCodeTrack(quickTime, 2))) << "the first time code track's only";
  Set(movie, "TimeCodeDisplayedKZV", false);
  EXPECT_FALSE(GetTrackEnabled(TimeCodeTrack(quickTime)));

  long index = 0;
  ASSERT_EQ(AddTrackReference(video, TimeCodeTrack(quickTime, 2), FOUR_CHAR_CODE("sync"), &index), noErr);
  Call(movie, "DeleteTimeCodeTracksKZV");
  EXPECT_EQ(GetMovieTrackCount(quickTime), 1);
  EXPECT_FALSE(Call(movie, "HasTimeCodeTrackKZV").boolean());
  EXPECT_EQ(GetTrackReferenceCount(video, kTimeCode), 0);
  EXPECT_EQ(GetTrackReferenceCount(video, FOUR_CHAR_CODE("sync")), 0) << "every reference to them";
  Call(parameters, "Close");
}

// ffprobe reads the time code of the movie flattened as the text the movie method gives.
TEST_F(TimeCodesTest, FfprobeReadsTheCurrentTimeCode) {
  const struct {
    bool dropFrames;
    int32_t timeScale;
    int32_t frames;
    int32_t hours;
    const char* text;
  } kCases[] = {
      {true, 2997, 30, 10, "10:00:00;00"},
      {false, 2500, 25, 23, "23:00:00:00"},
      {true, 2997, 30, 25, "01:00:00;00"},  // past the 24-hour wrap
      {false, 2500, 25, 24, "00:00:00:00"},
  };
  int n = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const Value movie = MovieOf(VideoMovie());
    const Value parameters(host().newObject("QTTimeCodeCreationParametersKZV"));
    Set(parameters, "DropFrames", c.dropFrames);
    Set(parameters, "TimeScale", c.timeScale);
    Set(parameters, "NumberOfFrames", c.frames);
    Set(parameters, "Hours", c.hours);
    Set(parameters, "Seconds", 1);
    Set(parameters, "Frames", 2);
    ASSERT_EQ(Call(movie, "AddTimeCodeToMovieKZV", {parameters}).integer(), 0);
    const std::string text = Call(movie, "CurrentTimeCodeStringKZV").text();
    EXPECT_EQ(text.substr(0, 6) + "00" + text.substr(8, 1) + "00", c.text) << text;
    const std::string path = qtfixtures::Scratch("stamped " + std::to_string(++n) + ".mov");
    ASSERT_EQ(Call(movie, "SaveKZV", {Item(path), true, false}).integer(), 0);
    std::string timecode = "(none)";
    const qtfixtures::Json probe = qtfixtures::ProbeJson(path);
    for (const qtfixtures::Json& stream : probe["streams"].elements()) {
      if (stream["codec_tag_string"].text() == "tmcd") timecode = stream["tags"]["timecode"].text();
    }
    EXPECT_EQ(timecode, text);
    Call(parameters, "Close");
  }
}

TEST_F(TimeCodesTest, TimeCodePropertiesOverTheDefinitionAndRecord) {
  const Value timeCode(host().newObject("QTTimeCodeKZV"));
  EXPECT_TRUE(Get(timeCode, "UseTimeCode").boolean());
  Set(timeCode, "Flags", 8);
  EXPECT_FALSE(Get(timeCode, "UseTimeCode").boolean());
  Set(timeCode, "UseTimeCode", true);
  EXPECT_EQ(Get(timeCode, "Flags").integer(), 0);
  for (const char* flag : {"DropFrames", "Use24Hours", "IsNeg"}) Set(timeCode, flag, true);
  EXPECT_EQ(Get(timeCode, "Flags").integer(), 0x7);
  Set(timeCode, "Use24Hours", false);
  EXPECT_EQ(Get(timeCode, "Flags").integer(), 0x5);
  Set(timeCode, "UseTimeCode", false);
  EXPECT_EQ(Get(timeCode, "Flags").integer(), 0xD);
  Set(timeCode, "NumberOfFrames", 0x11E);
  EXPECT_EQ(Get(timeCode, "NumberOfFrames").integer(), 0x1E) << "its low 8 bits";
  Set(timeCode, "TimeScale", 2997);
  Set(timeCode, "FrameDuration", 100);
  EXPECT_EQ(Get(timeCode, "TimeScale").integer(), 2997);
  EXPECT_EQ(Get(timeCode, "FrameDuration").integer(), 100);

  Set(timeCode, "Hours", 1);
  Set(timeCode, "Minutes", 0x85);
  Set(timeCode, "Seconds", 3);
  Set(timeCode, "Frames", 0x104);
  EXPECT_EQ(Get(timeCode, "Minutes").integer(), 133) << "the sign bit is the minutes byte's";
  EXPECT_EQ(Get(timeCode, "Frames").integer(), 4);
  EXPECT_EQ(Get(timeCode, "Counter").integer(), 0x04038501) << "the record's four bytes as one";
  Set(timeCode, "Counter", -2);
  EXPECT_EQ(Get(timeCode, "Hours").integer(), 0xFE);
  EXPECT_EQ(Get(timeCode, "Frames").integer(), 0xFF);

  Set(timeCode, "FrameNumber", 77);
  EXPECT_EQ(Get(timeCode, "FrameNumber").integer(), 77);
  Set(timeCode, "SourceName", Value(host().string("Reel")));
  EXPECT_EQ(Get(timeCode, "SourceName").text(), "Reel");
  Call(timeCode, "Close");
  EXPECT_TRUE(Get(timeCode, "SourceName").isNil());
}

// The track methods through a time code track's handler: the time code at a media time and
// now, as new time code objects with the source's name, and the conversions in place.
TEST_F(TimeCodesTest, ATrackReadsAndConvertsTimeCodes) {
  const Value movie = MovieOf(VideoMovie());
  const Value parameters(host().newObject("QTTimeCodeCreationParametersKZV"));
  Set(parameters, "Hours", 1);
  ASSERT_EQ(Call(movie, "AddTimeCodeToMovieKZV", {parameters}).integer(), 0);
  Call(parameters, "Close");
  const Value track = Call(movie, "GetTrackIndexKZV", {2});
  ASSERT_FALSE(track.isNil());

  const Value atStart = Call(track, "TimeCodeAtTime", {0});
  ASSERT_FALSE(atStart.isNil());
  EXPECT_EQ(Get(track, "Lasterror").integer(), 0);
  EXPECT_EQ(Get(atStart, "FrameNumber").integer(), 107892);
  EXPECT_EQ(Get(atStart, "Hours").integer(), 1);
  EXPECT_EQ(Get(atStart, "Flags").integer(), tcDropFrame | tc24HourMax);
  EXPECT_EQ(Get(atStart, "TimeScale").integer(), 2997);
  EXPECT_EQ(Get(atStart, "SourceName").text(), "KZV REALbasic Plugin");
  EXPECT_EQ(Call(track, "TimeCodeToString", {atStart}).text(), "01:00:00;00");

  Set(atStart, "FrameNumber", 1800);
  Call(track, "FrameNumberToTimeCode", {atStart});
  EXPECT_EQ(Get(track, "Lasterror").integer(), 0);
  EXPECT_EQ(Get(atStart, "Hours").integer(), 0);
  EXPECT_EQ(Get(atStart, "Minutes").integer(), 1);
  EXPECT_EQ(Get(atStart, "Frames").integer(), 2);
  Set(atStart, "Minutes", 10);
  Set(atStart, "Frames", 0);
  Call(track, "TimeCodeToFrameNumber", {atStart});
  EXPECT_EQ(Get(atStart, "FrameNumber").integer(), 17982);
  Set(atStart, "Frames", 40);
  Call(track, "TimeCodeToFrameNumber", {atStart});
  EXPECT_EQ(Get(track, "Lasterror").integer(), paramErr) << "no frame 40 in a second of 30";
  EXPECT_EQ(Get(atStart, "FrameNumber").integer(), 17982) << "left as it was";
  Call(atStart, "Close");

  Set(movie, "TimeKZV", 300);
  const Value now = Call(track, "CurrentTimeCode");
  ASSERT_FALSE(now.isNil());
  EXPECT_EQ(Get(now, "Frames").integer(), 14);
  EXPECT_EQ(Call(track, "TimeCodeToString", {now}).text(), "01:00:00;14");
  EXPECT_TRUE(Call(track, "TimeCodeAtTime", {-1}).isNil());
  EXPECT_EQ(Get(track, "Lasterror").integer(), invalidTime);
  EXPECT_TRUE(Call(track, "TimeCodeToString", {Value()}).isNil());
  EXPECT_EQ(Get(track, "Lasterror").integer(), -1);

  // A video track's handler has no time code calls.
  const Value video = Call(movie, "GetTrackIndexKZV", {1});
  EXPECT_TRUE(Call(video, "TimeCodeToString", {now}).isNil());
  EXPECT_EQ(Get(video, "Lasterror").integer(), badComponentSelector);
  EXPECT_TRUE(Call(video, "CurrentTimeCode").isNil());
  EXPECT_EQ(Get(video, "Lasterror").integer(), badComponentSelector);
  Call(now, "Close");
}

}  // namespace
}  // namespace kzvqtmovie
