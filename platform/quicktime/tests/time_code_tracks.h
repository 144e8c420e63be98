// What the time code suites share: definitions and records, their text, and a time code
// track stamped on a movie as a program stamps one.
#pragma once

#include <qt/QuickTime.h>

#include <string>

namespace timecodetracks {

constexpr OSType kTimeCode = FOUR_CHAR_CODE("tmcd");

TimeCodeDef Definition(long flags, long scale, long frameDuration, int frames);
// Drop frame at 29.97 frames a second, and 25 frames a second; both wrap at 24 hours.
extern const TimeCodeDef kDrop;
extern const TimeCodeDef kNonDrop;
TimeCodeRecord Time(int hours, int minutes, int seconds, int frames);
// The handler's text of the time code, "(failed)" when it has none.
std::string Text(MediaHandler handler, TimeCodeDef definition, TimeCodeRecord record);

// A description with the definition and the source's name, one sample of the start's frame
// number lasting the movie, the media inserted into the new track and a 'tmcd' reference
// from the video track.
Track AddTimeCodeTrack(Movie movie, const TimeCodeDef& definition, const TimeCodeRecord& start,
                       const std::string& source);
// The name text of a source reference, "(none)" without one.
std::string SourceName(UserData source);

}  // namespace timecodetracks
