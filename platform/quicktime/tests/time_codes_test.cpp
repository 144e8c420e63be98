// The time code media handler: SMPTE arithmetic (drop frame, the 24-hour wrap, negative
// times, counters) through its component calls, time code tracks made with the movie
// toolbox's new tracks, media and samples; track references, disposing of tracks, user data
// texts and the fonts of the port.
#include <cstring>
#include <string>
#include <vector>

#include "quicktime_test.h"
#include "time_code_tracks.h"

namespace {

using namespace timecodetracks;
using TimeCodesTest = QuickTimeTest;

std::string TextOfFrame(MediaHandler handler, TimeCodeDef definition, long frame) {
  TimeCodeRecord record{};
  if (TCFrameNumberToTimeCode(handler, frame, &definition, &record) != noErr) return "(failed)";
  return Text(handler, definition, record);
}

// A movie with one new, empty time code track: its handler is what the conversions need.
struct TimeCodeMovie {
  Movie movie = NewMovie(0);
  Track track = NewMovieTrack(movie, 0, 0, 0);
  Media media = NewTrackMedia(track, kTimeCode, 600, nullptr, 0);
  MediaHandler handler = GetMediaHandler(media);
  ~TimeCodeMovie() { DisposeMovie(movie); }
};

TEST_F(TimeCodesTest, FrameNumbersBecomeTimeCodesAndText) {
  TimeCodeMovie made;
  ASSERT_NE(made.handler, nullptr);
  const struct {
    TimeCodeDef definition;
    long frame;
    const char* text;
  } kCases[] = {
      {kDrop, 0, "00:00:00;00"},
      {kDrop, 1799, "00:00:59;29"},
      {kDrop, 1800, "00:01:00;02"},  // ;00 and ;01 are dropped
      {kDrop, 17981, "00:09:59;29"},
      {kDrop, 17982, "00:10:00;00"},  // the tenth minute keeps them
      {kDrop, 107892, "01:00:00;00"},
      {kDrop, 2589407, "23:59:59;29"},
      {kDrop, 2589408, "00:00:00;00"},  // the 24-hour wrap
      {Definition(tcDropFrame, 2997, 100, 30), 2589408, "24:00:00;00"},
      {kNonDrop, 90000, "01:00:00:00"},
      {kNonDrop, 2160000 + 26, "00:00:01:01"},
      {kNonDrop, -1, "23:59:59:24"},  // before midnight: the day before
      {Definition(tcNegTimesOK, 2500, 100, 25), -26, "-00:00:01:01"},
      {Definition(tcNegTimesOK | tc24HourMax, 2500, 100, 25), -2160001, "-00:00:00:01"},
      {Definition(0, 2500, 100, 25), -1, "(failed)"},
      {Definition(0, 2500, 100, 25), 255 * 90000 + 89999, "255:59:59:24"},
      {Definition(0, 2500, 100, 25), 256 * 90000, "(failed)"},
      {Definition(tcCounter, 600, 20, 30), -12345, "-12345"},
      {Definition(tcDropFrame | tc24HourMax, 5994, 100, 60), 3596, "00:00:59;56"},
      {Definition(tcDropFrame | tc24HourMax, 5994, 100, 60), 3600, "00:01:00;04"},
      {Definition(0, 600, 20, 0), 1, "(failed)"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TextOfFrame(made.handler, c.definition, c.frame), c.text) << c.frame;
  }
}

TEST_F(TimeCodesTest, TimeCodesBecomeFrameNumbersAndBack) {
  TimeCodeMovie made;
  const struct {
    TimeCodeDef definition;
    TimeCodeRecord record;
    long frame;  // -1000000: no frame has it
  } kCases[] = {
      {kDrop, Time(0, 1, 0, 2), 1800},
      {kDrop, Time(0, 1, 0, 0), -1000000},
      {kDrop, Time(0, 1, 0, 1), -1000000},
      {kDrop, Time(0, 10, 0, 0), 17982},
      {kDrop, Time(0, 0, 0, 30), -1000000},
      {kNonDrop, Time(0, 60, 0, 0), -1000000},
      {kNonDrop, Time(0, 0, 60, 0), -1000000},
      {kNonDrop, Time(1, 0x80 | 2, 3, 4), -(90000 + 2 * 1500 + 3 * 25 + 4)},
      {kNonDrop, Time(25, 0, 0, 0), 25 * 90000},
  };
  for (const auto& c : kCases) {
    TimeCodeDef definition = c.definition;
    TimeCodeRecord record = c.record;
    long frame = 0;
    const ComponentResult result = TCTimeCodeToFrameNumber(made.handler, &definition, &record, &frame);
    if (c.frame == -1000000) {
      EXPECT_EQ(result, paramErr) << c.frame;
    } else {
      EXPECT_EQ(result, noErr);
      EXPECT_EQ(frame, c.frame);
    }
  }
  TimeCodeDef counter = Definition(tcCounter, 600, 20, 30);
  TimeCodeRecord record{};
  record.c.counter = -7;
  long frame = 0;
  EXPECT_EQ(TCTimeCodeToFrameNumber(made.handler, &counter, &record, &frame), noErr);
  EXPECT_EQ(frame, -7);
  // Every frame of the first hours of drop frame comes back as itself.
  TimeCodeDef definition = kDrop;
  for (long each = 0; each < 2 * 107892; each += 13) {
    TimeCodeRecord made_record{};
    ASSERT_EQ(TCFrameNumberToTimeCode(made.handler, each, &definition, &made_record), noErr);
    long back = -1;
    ASSERT_EQ(TCTimeCodeToFrameNumber(made.handler, &definition, &made_record, &back), noErr);
    ASSERT_EQ(back, each);
  }
}

TEST_F(TimeCodesTest, OnlyATimeCodeMediaHandlerAnswersTimeCodeCalls) {
  Movie movie = NewMovie(0);
  Track track = NewMovieTrack(movie, 160 << 16, 120 << 16, 0);
  Media media = NewTrackMedia(track, FOUR_CHAR_CODE("vide"), 600, nullptr, 0);
  MediaHandler handler = GetMediaHandler(media);
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(GetMediaHandler(media), handler) << "one handler per media";
  TimeCodeDef definition = kDrop;
  TimeCodeRecord record = Time(0, 0, 0, 0);
  Str255 text{};
  EXPECT_EQ(TCTimeCodeToString(handler, &definition, &record, text), badComponentSelector);
  long flags = 0;
  EXPECT_EQ(TCGetTimeCodeFlags(handler, &flags), badComponentSelector);
  DisposeMovie(movie);
  EXPECT_EQ(TCGetTimeCodeFlags(handler, &flags), badComponentInstance) << "the handler goes with its media";
}

TEST_F(TimeCodesTest, FlagsAndDisplayOptionsStayWithTheMedia) {
  TimeCodeMovie made;
  long flags = -1;
  EXPECT_EQ(TCGetTimeCodeFlags(made.handler, &flags), noErr);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(TCSetTimeCodeFlags(made.handler, tcdfShowTimeCode | 0x10, tcdfShowTimeCode), noErr);
  EXPECT_EQ(TCGetTimeCodeFlags(made.handler, &flags), noErr);
  EXPECT_EQ(flags, tcdfShowTimeCode) << "only the masked bits change";
  TCTextOptions options{};
  EXPECT_EQ(TCGetDisplayOptions(made.handler, &options), noErr);
  EXPECT_EQ(options.txSize, 12);
  EXPECT_EQ(options.backColor.red, 0xFFFF);
  options.txFont = 4;
  options.txSize = 18;
  options.foreColor = {0x1111, 0x2222, 0x3333};
  EXPECT_EQ(TCSetDisplayOptions(made.handler, &options), noErr);
  TCTextOptions read{};
  EXPECT_EQ(TCGetDisplayOptions(made.handler, &read), noErr);
  EXPECT_EQ(std::memcmp(&read, &options, sizeof read), 0);
}

TEST_F(TimeCodesTest, ATimeCodeTrackTellsTheTimeCodeOfEachTime) {
  Movie movie = qttest::makeMovie(ThreeTrackSpec());  // 600 units a second, one second
  Track track = AddTimeCodeTrack(movie, kDrop, Time(1, 0, 0, 0), "Reel 7");
  MediaHandler handler = GetMediaHandler(GetTrackMedia(track));
  EXPECT_EQ(GetTrackDuration(track), 600);
  EXPECT_EQ(GetMovieDuration(movie), 600);

  long frame = 0;
  TimeCodeDef definition{};
  TimeCodeRecord record{};
  UserData source = nullptr;
  ASSERT_EQ(TCGetTimeCodeAtTime(handler, 0, &frame, &definition, &record, &source), noErr);
  EXPECT_EQ(frame, 107892);
  EXPECT_EQ(Text(handler, definition, record), "01:00:00;00");
  EXPECT_EQ(definition.fTimeScale, 2997);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(SourceName(source), "Reel 7");
  DisposeUserData(source);
  // Half a second in: 14.985 frames, rounded down.
  ASSERT_EQ(TCGetTimeCodeAtTime(handler, 300, &frame, &definition, &record, nullptr), noErr);
  EXPECT_EQ(Text(handler, definition, record), "01:00:00;14");

  SetMovieTimeValue(movie, 599);
  ASSERT_EQ(TCGetCurrentTimeCode(handler, &frame, nullptr, &record, nullptr), noErr);
  EXPECT_EQ(frame, 107892 + 29);
  SetMovieTimeValue(movie, 600);
  ASSERT_EQ(TCGetCurrentTimeCode(handler, &frame, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(frame, 107892 + 29) << "at the end, the last frame";
  EXPECT_EQ(TCGetTimeCodeAtTime(handler, -1, &frame, nullptr, nullptr, nullptr), invalidTime);
  DisposeMovie(movie);
}

TEST_F(TimeCodesTest, TrackReferencesAreAddedWalkedAndDeleted) {
  Movie movie = qttest::makeMovie(ThreeTrackSpec());
  Track first = GetMovieIndTrack(movie, 1);
  Track second = GetMovieIndTrack(movie, 2);
  Track third = GetMovieIndTrack(movie, 3);
  long index = 0;
  EXPECT_EQ(AddTrackReference(first, second, kTimeCode, &index), noErr);
  EXPECT_EQ(AddTrackReference(first, third, FOUR_CHAR_CODE("sync"), &index), noErr);
  EXPECT_EQ(AddTrackReference(first, third, kTimeCode, &index), noErr);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(AddTrackReference(first, second, kTimeCode, &index), noErr);
  EXPECT_EQ(index, 1) << "a reference already there";
  EXPECT_EQ(AddTrackReference(first, first, kTimeCode, &index), paramErr);
  EXPECT_EQ(GetNextTrackReferenceType(first, 0), kTimeCode);
  EXPECT_EQ(GetNextTrackReferenceType(first, kTimeCode), FOUR_CHAR_CODE("sync"));
  EXPECT_EQ(GetNextTrackReferenceType(first, FOUR_CHAR_CODE("sync")), 0u);
  EXPECT_EQ(GetNextTrackReferenceType(second, 0), 0u);

  EXPECT_EQ(DeleteTrackReference(first, kTimeCode, 1), noErr);
  EXPECT_EQ(GetTrackReferenceCount(first, kTimeCode), 1);
  EXPECT_EQ(GetTrackReference(first, kTimeCode, 1), third) << "the later one moves down";
  EXPECT_EQ(DeleteTrackReference(first, kTimeCode, 2), paramErr);
  EXPECT_EQ(DeleteTrackReference(first, kTimeCode, 1), noErr);
  EXPECT_EQ(GetTrackReferenceCount(first, kTimeCode), 0);
  EXPECT_EQ(GetNextTrackReferenceType(first, kTimeCode), FOUR_CHAR_CODE("sync"))
      << "a type without references keeps its place in the walk";

  DisposeMovieTrack(third);
  EXPECT_EQ(GetMovieTrackCount(movie), 2);
  EXPECT_EQ(GetMovieIndTrack(movie, 2), second);
  EXPECT_EQ(GetTrackReference(first, FOUR_CHAR_CODE("sync"), 1), nullptr) << "a reference to a disposed track";
  EXPECT_EQ(GetTrackDuration(third), 0);
  EXPECT_EQ(GetMoviesError(), invalidTrack);
  DisposeMovie(movie);
}

TEST_F(TimeCodesTest, SamplesAddedToNewMediaAreReadAndInsertedWhereAsked) {
  Movie movie = NewMovie(0);
  Track track = NewMovieTrack(movie, 0, 0, 0);
  EXPECT_EQ(GetTrackDuration(track), 0) << "a new track lasts nothing";
  EXPECT_EQ(NewTrackMedia(track, FOUR_CHAR_CODE("zzzz"), 600, nullptr, 0), nullptr);
  EXPECT_EQ(GetMoviesError(), cantFindHandler);
  Media media = NewTrackMedia(track, FOUR_CHAR_CODE("text"), 600, nullptr, 0);
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(NewTrackMedia(track, FOUR_CHAR_CODE("text"), 600, nullptr, 0), nullptr) << "one media a track";
  Handle description = NewHandleClear(sizeof(SampleDescription));
  (*reinterpret_cast<SampleDescription**>(description))->descSize = sizeof(SampleDescription);
  (*reinterpret_cast<SampleDescription**>(description))->dataFormat = FOUR_CHAR_CODE("text");
  Handle data = HandleOf("abcdefgh");
  TimeValue at = -1;
  EXPECT_EQ(AddMediaSample(media, data, 2, 4, 100, reinterpret_cast<SampleDescriptionHandle>(description), 2, 0, &at),
            noErr);
  EXPECT_EQ(at, 0);
  EXPECT_EQ(AddMediaSample(media, data, 6, 2, 50, nullptr, 1, 0, &at), noErr);
  EXPECT_EQ(at, 200);
  for (const auto& bad : {std::pair<long, unsigned long>{7, 2}, {-1, 2}, {0, 0}, {0, 9}}) {
    EXPECT_EQ(AddMediaSample(media, data, bad.first, bad.second, 10, nullptr, 1, 0, nullptr), paramErr);
  }
  EXPECT_EQ(AddMediaSample(media, data, 0, 3, 10, nullptr, 2, 0, nullptr), paramErr) << "3 bytes in 2 samples";
  EXPECT_EQ(GetMediaSampleCount(media), 3);
  EXPECT_EQ(GetMediaDuration(media), 250);
  EXPECT_EQ(GetMediaSampleDescriptionCount(media), 1);

  Handle read = NewHandle(0);
  long size = 0;
  EXPECT_EQ(GetMediaSample(media, read, 0, &size, 120, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
            noErr);
  EXPECT_EQ(BytesOf(read), "ef");
  EXPECT_EQ(GetMediaSample(media, read, 0, &size, 230, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
            noErr);
  EXPECT_EQ(BytesOf(read), "gh");

  EXPECT_EQ(InsertMediaIntoTrack(track, 0, 200, 50, 0x10000), noErr);
  EXPECT_EQ(InsertMediaIntoTrack(track, 0, 0, 200, 0x10000), noErr);
  EXPECT_EQ(InsertMediaIntoTrack(track, 400, 0, 100, 0x10000), noErr);  // after a gap
  EXPECT_EQ(GetTrackDuration(track), 500);
  EXPECT_EQ(TrackTimeToMediaTime(210, track), 210);
  EXPECT_EQ(TrackTimeToMediaTime(300, track), -1);
  EXPECT_EQ(TrackTimeToMediaTime(450, track), 50);
  DisposeHandle(read);
  DisposeHandle(data);
  DisposeHandle(description);
  DisposeMovie(movie);
}

TEST_F(TimeCodesTest, TrackBoxesAndMatrices) {
  Movie movie = NewMovie(0);
  Track track = NewMovieTrack(movie, 160 << 16, 120 << 16, 0x100);
  Fixed width = 0;
  Fixed height = 0;
  GetTrackDimensions(track, &width, &height);
  EXPECT_EQ(width, 160 << 16);
  EXPECT_EQ(height, 120 << 16);
  SetTrackDimensions(track, 320 << 16, FixRatio(33, 2));
  GetTrackDimensions(track, &width, &height);
  EXPECT_EQ(height, 0x108000);
  MatrixRecord matrix{};
  GetTrackMatrix(track, &matrix);
  EXPECT_EQ(matrix.matrix[0][0], 0x10000);
  EXPECT_EQ(matrix.matrix[2][2], 0x40000000);
  TranslateMatrix(&matrix, 0, 120 << 16);
  SetTrackMatrix(track, &matrix);
  MatrixRecord read{};
  GetTrackMatrix(track, &read);
  EXPECT_EQ(read.matrix[2][1], 120 << 16);
  EXPECT_EQ(read.matrix[2][0], 0);
  EXPECT_EQ(FixRatio(-1, 4), -0x4000);
  EXPECT_EQ(FixRatio(1, 0), 0x7FFFFFFF);
  DisposeMovie(movie);
}

TEST_F(TimeCodesTest, UserDataTextsAreKeptByRegion) {
  UserData list = nullptr;
  ASSERT_EQ(NewUserData(&list), noErr);
  Handle english = HandleOf("Reel");
  Handle french = HandleOf("Bobine");
  Handle read = NewHandle(0);
  EXPECT_EQ(AddUserDataText(list, english, FOUR_CHAR_CODE("name"), 1, 0), noErr);
  EXPECT_EQ(AddUserDataText(list, french, FOUR_CHAR_CODE("name"), 1, 1), noErr);
  EXPECT_EQ(CountUserDataType(list, FOUR_CHAR_CODE("name")), 1) << "one item, two texts";
  EXPECT_EQ(AddUserDataText(list, french, FOUR_CHAR_CODE("name"), 3, 0), userDataItemNotFound);
  EXPECT_EQ(GetUserDataText(list, read, FOUR_CHAR_CODE("name"), 1, 1), noErr);
  EXPECT_EQ(BytesOf(read), "Bobine");
  EXPECT_EQ(AddUserDataText(list, french, FOUR_CHAR_CODE("name"), 1, 0), noErr);
  EXPECT_EQ(GetUserDataText(list, read, FOUR_CHAR_CODE("name"), 1, 0), noErr);
  EXPECT_EQ(BytesOf(read), "Bobine") << "replaced";
  EXPECT_EQ(GetUserDataText(list, read, FOUR_CHAR_CODE("name"), 1, 2), userDataItemNotFound);
  EXPECT_EQ(GetUserDataText(list, read, 0xA96E616Du, 1, 0), userDataItemNotFound);
  Handle item = NewHandle(0);
  EXPECT_EQ(GetUserData(list, item, FOUR_CHAR_CODE("name"), 1), noErr);
  EXPECT_EQ(BytesOf(item), std::string("\0\6\0\0Bobine\0\6\0\1Bobine", 20)) << "as a movie file holds it";
  for (Handle handle : {english, french, read, item}) DisposeHandle(handle);
  DisposeUserData(list);
}

TEST_F(TimeCodesTest, FontsOfThePort) {
  short number = -1;
  GetFNum(reinterpret_cast<ConstStr255Param>("\6Monaco"), &number);
  EXPECT_EQ(number, 4);
  GetFNum(reinterpret_cast<ConstStr255Param>("\6monaco"), &number);
  EXPECT_EQ(number, 4);
  GetFNum(reinterpret_cast<ConstStr255Param>("\7Nothing"), &number);
  EXPECT_EQ(number, 0);
  FontInfo info{};
  GetFontInfo(&info);
  EXPECT_EQ(info.ascent + info.descent, 12) << "12 points by default";
  TextFont(4);
  TextSize(24);
  GetFontInfo(&info);
  EXPECT_EQ(info.ascent, 18);
  EXPECT_EQ(info.descent, 6);
  // Each port has its own.
  GWorldPtr world = nullptr;
  Rect bounds{0, 0, 8, 8};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  GetGWorld(&port, &device);
  SetGWorld(world, nullptr);
  GetFontInfo(&info);
  EXPECT_EQ(info.ascent + info.descent, 12);
  SetGWorld(port, device);
  GetFontInfo(&info);
  EXPECT_EQ(info.ascent + info.descent, 24);
  DisposeGWorld(world);
}

}  // namespace
