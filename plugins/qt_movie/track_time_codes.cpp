// A track's time codes through its media handler, which must be a time code handler: the
// time code at a media time and at the movie's current time as new QTTimeCodeKZV objects,
// and a QTTimeCodeKZV's conversions between its frame number, its record and text. Each
// sets the track's Lasterror to -1 first and does nothing more without a handler.
#include <qt/helpers.h>

#include <cstring>

#include "time_code_classes.h"
#include "track_functions.h"
#include "track_objects.h"

namespace {

constexpr OSType kSourceName = FOUR_CHAR_CODE("name");
constexpr uint32_t kASCII = 0x600;

TimeCodeDef* DefinitionOf(TimeCodeFields& fields) { return reinterpret_cast<TimeCodeDef*>(&fields.definition); }

// The record lies where no 32-bit value is aligned: QuickTime is handed a copy.
TimeCodeRecord RecordOf(const TimeCodeFields& fields) {
  TimeCodeRecord record{};
  std::memcpy(&record, fields.record.time, sizeof record);
  return record;
}
void SetRecord(TimeCodeFields& fields, const TimeCodeRecord& record) {
  std::memcpy(fields.record.time, &record, sizeof record);
}

// The name text of a source reference, as a string of unknown encoding 0; nil for none.
REALstring SourceName(UserData source) {
  if (source == nullptr) return nullptr;
  REALstring name = nullptr;
  Handle text = NewHandle(1024);
  if (text != nullptr) {
    if (GetUserDataText(source, text, kSourceName, 1, 0) == noErr && GetHandleSize(text) > 0) {
      HLock(text);
      name = StringFromBytes(*text, GetHandleSize(text), 0);
      HUnlock(text);
    }
    DisposeHandle(text);
  }
  DisposeUserData(source);
  return name;
}

// A new QTTimeCodeKZV taking over the reference `sourceName` (unlocked when none is made).
REALobject NewTimeCodeObject(long frameNumber, const TimeCodeDef& definition, const TimeCodeRecord& record,
                             REALstring sourceName) {
  REALobject object = PluginNewInstance("QTTimeCodeKZV");
  if (object == nullptr) {
    if (sourceName != nullptr) REALUnlockString(sourceName);
    return nullptr;
  }
  TimeCodeFields& fields = TimeCodeData(object);
  TimeCodeDef& into = *DefinitionOf(fields);
  into.flags = definition.flags;
  into.fTimeScale = definition.fTimeScale;
  into.frameDuration = definition.frameDuration;
  into.numFrames = definition.numFrames;
  into.padding = definition.padding;
  SetRecord(fields, record);
  fields.frameNumber = static_cast<int32_t>(frameNumber);
  fields.sourceName = sourceName;
  return object;
}

// The handler, with the track's Lasterror -1; null without one.
MediaHandler TimeCodeHandler(REALobject track) {
  TrackData(track)->lastError = -1;
  return HandlerOf(track);
}

// A time code as `ask` gives it, then the source's name from a second asking.
template <typename Ask>
REALobject TimeCodeObject(REALobject track, const Ask& ask) {
  const MediaHandler handler = TimeCodeHandler(track);
  if (handler == nullptr) return nullptr;
  long frame = 0;
  TimeCodeDef definition{};
  TimeCodeRecord record{};
  TrackData(track)->lastError = ask(handler, &frame, &definition, &record, nullptr);
  if (TrackData(track)->lastError != noErr) return nullptr;
  UserData source = nullptr;
  ask(handler, nullptr, nullptr, nullptr, &source);
  return NewTimeCodeObject(frame, definition, record, SourceName(source));
}

}  // namespace

REALobject TrackTimeCodeAtTime(REALobject track, int32_t mediaTime) {
  return TimeCodeObject(track, [mediaTime](MediaHandler handler, long* frame, TimeCodeDef* definition,
                                           TimeCodeRecord* record, UserData* source) {
    return TCGetTimeCodeAtTime(handler, mediaTime, frame, definition, record, source);
  });
}

REALobject TrackCurrentTimeCode(REALobject track) {
  return TimeCodeObject(track, [](MediaHandler handler, long* frame, TimeCodeDef* definition, TimeCodeRecord* record,
                                  UserData* source) {
    return TCGetCurrentTimeCode(handler, frame, definition, record, source);
  });
}

void TrackFrameNumberToTimeCode(REALobject track, REALobject timeCode) {
  const MediaHandler handler = TimeCodeHandler(track);
  if (handler == nullptr || timeCode == nullptr) return;
  TimeCodeFields& fields = TimeCodeData(timeCode);
  TimeCodeRecord record = RecordOf(fields);
  TrackData(track)->lastError = TCFrameNumberToTimeCode(handler, fields.frameNumber, DefinitionOf(fields), &record);
  SetRecord(fields, record);
}

void TrackTimeCodeToFrameNumber(REALobject track, REALobject timeCode) {
  const MediaHandler handler = TimeCodeHandler(track);
  if (handler == nullptr || timeCode == nullptr) return;
  TimeCodeFields& fields = TimeCodeData(timeCode);
  long frame = 0;
  TimeCodeRecord record = RecordOf(fields);
  TrackData(track)->lastError = TCTimeCodeToFrameNumber(handler, DefinitionOf(fields), &record, &frame);
  if (TrackData(track)->lastError == noErr) fields.frameNumber = static_cast<int32_t>(frame);
}

REALstring TrackTimeCodeToString(REALobject track, REALobject timeCode) {
  const MediaHandler handler = TimeCodeHandler(track);
  if (handler == nullptr || timeCode == nullptr) return nullptr;
  TimeCodeFields& fields = TimeCodeData(timeCode);
  Str255 text{};
  TimeCodeRecord record = RecordOf(fields);
  TrackData(track)->lastError = TCTimeCodeToString(handler, DefinitionOf(fields), &record, text);
  if (TrackData(track)->lastError != noErr) return nullptr;
  return StringFromBytes(text + 1, text[0], kASCII);
}
