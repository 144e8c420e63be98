#include "time_code_tracks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "quicktime_test.h"

namespace timecodetracks {

TimeCodeDef Definition(long flags, long scale, long frameDuration, int frames) {
  TimeCodeDef definition{};
  definition.flags = flags;
  definition.fTimeScale = scale;
  definition.frameDuration = frameDuration;
  definition.numFrames = static_cast<UInt8>(frames);
  return definition;
}

extern const TimeCodeDef kDrop = Definition(tcDropFrame | tc24HourMax, 2997, 100, 30);
extern const TimeCodeDef kNonDrop = Definition(tc24HourMax, 2500, 100, 25);

TimeCodeRecord Time(int hours, int minutes, int seconds, int frames) {
  TimeCodeRecord record{};
  record.t = {static_cast<UInt8>(hours), static_cast<UInt8>(minutes), static_cast<UInt8>(seconds),
              static_cast<UInt8>(frames)};
  return record;
}

std::string Text(MediaHandler handler, TimeCodeDef definition, TimeCodeRecord record) {
  Str255 text{};
  if (TCTimeCodeToString(handler, &definition, &record, text) != noErr) return "(failed)";
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

Track AddTimeCodeTrack(Movie movie, const TimeCodeDef& definition, const TimeCodeRecord& start,
                       const std::string& source) {
  Track video = GetMovieIndTrackType(movie, 1, FOUR_CHAR_CODE("vide"), movieTrackMediaType);
  Track track = NewMovieTrack(movie, 160 << 16, 16 << 16, 0);
  Media media = NewTrackMedia(track, kTimeCode, GetMovieTimeScale(movie), nullptr, 0);
  MediaHandler handler = GetMediaHandler(media);
  const TimeValue duration = GetMovieDuration(movie);
  EXPECT_EQ(BeginMediaEdits(media), noErr);
  Handle description = NewHandleClear(sizeof(TimeCodeDescription));
  auto* fields = reinterpret_cast<TimeCodeDescription*>(*description);
  fields->descSize = sizeof(TimeCodeDescription);
  fields->dataFormat = kTimeCode;
  fields->timeCodeDef = definition;
  UserData names = nullptr;
  EXPECT_EQ(NewUserData(&names), noErr);
  Handle name = NewHandle(static_cast<Size>(source.size()));
  std::memcpy(*name, source.data(), source.size());
  EXPECT_EQ(AddUserDataText(names, name, FOUR_CHAR_CODE("name"), 1, 0), noErr);
  EXPECT_EQ(TCSetSourceRef(handler, reinterpret_cast<TimeCodeDescriptionHandle>(description), names), noErr);
  DisposeHandle(name);
  DisposeUserData(names);
  Handle sample = NewHandle(4);
  TimeCodeDef definitionCopy = definition;
  TimeCodeRecord startCopy = start;
  long frame = 0;
  EXPECT_EQ(TCTimeCodeToFrameNumber(handler, &definitionCopy, &startCopy, &frame), noErr);
  const auto bigEndian = static_cast<unsigned long>(frame);
  for (int i = 0; i < 4; ++i) (*sample)[i] = static_cast<char>(bigEndian >> (24 - 8 * i));
  EXPECT_EQ(AddMediaSample(media, sample, 0, 4, duration, reinterpret_cast<SampleDescriptionHandle>(description), 1,
                           0, nullptr),
            noErr);
  EXPECT_EQ(EndMediaEdits(media), noErr);
  EXPECT_EQ(InsertMediaIntoTrack(track, 0, 0, duration, 0x10000), noErr);
  long index = 0;
  EXPECT_EQ(AddTrackReference(video, track, kTimeCode, &index), noErr);
  EXPECT_EQ(index, 1);
  DisposeHandle(sample);
  DisposeHandle(description);
  return track;
}

std::string SourceName(UserData source) {
  Handle text = NewHandle(0);
  const OSErr result = GetUserDataText(source, text, FOUR_CHAR_CODE("name"), 1, 0);
  const std::string name = result == noErr ? QuickTimeTest::BytesOf(text) : "(none)";
  DisposeHandle(text);
  return name;
}

}  // namespace timecodetracks
