// SMPTE time code arithmetic: time codes of hours, minutes, seconds and frames (or a
// counter) and the frame numbers they stand for, with drop frame, the 24-hour wrap and
// negative times as a definition's flags say.
#pragma once

#include <qt/types.h>

#include <cstdint>
#include <string>

namespace qtimpl {

// The frame number of a time code; fails with paramErr for a time code that the
// definition has no frame for (60 minutes, a frame past the second's last, a frame drop
// frame leaves out).
int32_t FrameNumberOfTimeCode(const TimeCodeDef& definition, const TimeCodeRecord& record);
// The time code of a frame number; fails with paramErr when the definition has no time
// code for it (a negative frame without negative times or the wrap, more than 255 hours).
TimeCodeRecord TimeCodeOfFrameNumber(const TimeCodeDef& definition, int64_t frame);
// "HH:MM:SS:FF", with ';' before the frames in drop frame and '-' before a negative time;
// the counter in decimal.
std::string TimeCodeText(const TimeCodeDef& definition, const TimeCodeRecord& record);
// The frames of the definition in `duration` units of `scale`, rounded down.
int64_t FramesIn(const TimeCodeDef& definition, int64_t duration, int32_t scale);

}  // namespace qtimpl
