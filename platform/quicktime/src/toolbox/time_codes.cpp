#include "toolbox/time_codes.h"

#include <cstdio>
#include <cstdlib>

#include "library.h"

namespace qtimpl {

namespace {

constexpr uint8_t kNegative = 0x80;

// The frames drop frame leaves out at the start of each minute but every tenth: two at 30
// frames a second, four at 60; none at rates that are not a multiple of 30.
int32_t DroppedPerMinute(const TimeCodeDef& definition) {
  if ((definition.flags & tcDropFrame) == 0 || definition.numFrames % 30 != 0) return 0;
  return definition.numFrames / 15;
}

int64_t FramesPerDay(const TimeCodeDef& definition) {
  const int64_t perTenMinutes = int64_t(definition.numFrames) * 600 - 9 * DroppedPerMinute(definition);
  return perTenMinutes * 6 * 24;
}

}  // namespace

int32_t FrameNumberOfTimeCode(const TimeCodeDef& definition, const TimeCodeRecord& record) {
  if ((definition.flags & tcCounter) != 0) return static_cast<int32_t>(record.c.counter);
  const int64_t perSecond = definition.numFrames;
  const int64_t minutes = record.t.minutes & ~kNegative;
  Check(perSecond > 0 && minutes < 60 && record.t.seconds < 60 && record.t.frames < perSecond, paramErr);
  const int32_t dropped = DroppedPerMinute(definition);
  Check(!(record.t.seconds == 0 && minutes % 10 != 0 && record.t.frames < dropped), paramErr);
  const int64_t allMinutes = int64_t(record.t.hours) * 60 + minutes;
  const int64_t frame = (allMinutes * 60 + record.t.seconds) * perSecond + record.t.frames -
                        dropped * (allMinutes - allMinutes / 10);
  return static_cast<int32_t>((record.t.minutes & kNegative) != 0 ? -frame : frame);
}

TimeCodeRecord TimeCodeOfFrameNumber(const TimeCodeDef& definition, int64_t frame) {
  TimeCodeRecord record{};
  if ((definition.flags & tcCounter) != 0) {
    record.c.counter = static_cast<long>(frame);
    return record;
  }
  const int64_t perSecond = definition.numFrames;
  Check(perSecond > 0, paramErr);
  const bool negativeOK = (definition.flags & tcNegTimesOK) != 0;
  const bool wraps = (definition.flags & tc24HourMax) != 0;
  Check(frame >= 0 || negativeOK || wraps, paramErr);
  bool negative = frame < 0 && negativeOK;
  int64_t magnitude = negative ? -frame : frame;
  if (wraps) {
    const int64_t day = FramesPerDay(definition);
    magnitude %= day;
    if (magnitude < 0) magnitude += day;  // a time before midnight, the day before
  }
  // Drop frame: the frame numbers a time code would have if no frame were left out.
  if (const int32_t dropped = DroppedPerMinute(definition); dropped != 0) {
    const int64_t perMinute = perSecond * 60 - dropped;
    const int64_t perTenMinutes = perSecond * 600 - 9 * dropped;
    const int64_t tens = magnitude / perTenMinutes;
    const int64_t within = magnitude % perTenMinutes;
    magnitude += 9 * dropped * tens + (within > dropped ? dropped * ((within - dropped) / perMinute) : 0);
  }
  const int64_t hours = magnitude / (perSecond * 3600);
  Check(hours <= 255, paramErr);
  record.t.hours = static_cast<UInt8>(hours);
  record.t.minutes = static_cast<UInt8>(magnitude / (perSecond * 60) % 60);
  record.t.seconds = static_cast<UInt8>(magnitude / perSecond % 60);
  record.t.frames = static_cast<UInt8>(magnitude % perSecond);
  negative = negative && magnitude != 0;
  if (negative) record.t.minutes |= kNegative;
  return record;
}

std::string TimeCodeText(const TimeCodeDef& definition, const TimeCodeRecord& record) {
  char text[32];
  if ((definition.flags & tcCounter) != 0) {
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(record.c.counter));
  } else {
    std::snprintf(text, sizeof text, "%s%02u:%02u:%02u%c%02u", (record.t.minutes & kNegative) != 0 ? "-" : "",
                  unsigned(record.t.hours), unsigned(record.t.minutes & ~kNegative), unsigned(record.t.seconds),
                  (definition.flags & tcDropFrame) != 0 ? ';' : ':', unsigned(record.t.frames));
  }
  return text;
}

int64_t FramesIn(const TimeCodeDef& definition, int64_t duration, int32_t scale) {
  const int64_t perFrame = int64_t(scale) * definition.frameDuration;
  Check(perFrame > 0, paramErr);
  const int64_t units = duration * definition.fTimeScale;
  return units >= 0 ? units / perFrame : -((-units + perFrame - 1) / perFrame);
}

}  // namespace qtimpl
