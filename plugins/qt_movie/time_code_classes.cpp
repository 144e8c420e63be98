#include "time_code_classes.h"

#include <qt/QuickTime.h>

#include <cstring>

static_assert(sizeof(TimeCodeDefinitionFields) == sizeof(TimeCodeDef) &&
                  offsetof(TimeCodeDefinitionFields, numFrames) == offsetof(TimeCodeDef, numFrames),
              "the definition as QuickTime lays it out");
static_assert(sizeof(TimeCodeRecordFields) == sizeof(TimeCodeRecord), "the record as QuickTime lays it out");

namespace {

constexpr uint32_t kASCII = 0x600;

void Release(REALstring& text) {
  if (text == nullptr) return;
  REALUnlockString(text);
  text = nullptr;
}

REALstring Literal(const char* text) { return StringFromCString(text, kASCII); }

// The flag a property stands for, and whether it reads true when the flag is set.
constexpr long FlagBit(TimeCodeFlag flag) {
  switch (flag) {
    case TimeCodeFlag::UseTimeCode: return tcCounter;
    case TimeCodeFlag::DropFrames: return tcDropFrame;
    case TimeCodeFlag::IsNeg: return tcNegTimesOK;
    case TimeCodeFlag::Use24Hours: return tc24HourMax;
  }
  return 0;
}
constexpr bool TrueWhenSet(TimeCodeFlag flag) { return flag != TimeCodeFlag::UseTimeCode; }

}  // namespace

void TimeCodeParametersConstruct(REALobject object) {
  TimeCodeParametersFields& fields = TimeCodeParametersData(object);
  fields.height = 20;
  fields.useTimeCode = true;
  fields.dropFrames = true;
  fields.isNeg = false;
  fields.use24Hours = true;
  fields.frameDuration = 100;
  fields.numberOfFrames = 30;
  fields.timeScale = 2997;
  fields.displayBelowVideo = true;
  fields.sourceName = Literal("KZV REALbasic Plugin");
  fields.fontName = Literal("Monaco");
  fields.displayTimeCode = false;
  fields.fontFace = -1;
  fields.fontSize = -1;
  fields.fontForeColor = 0;
  fields.fontBackColor = 0xFFFFFF;
}

void TimeCodeParametersClose(REALobject object) {
  TimeCodeParametersFields& fields = TimeCodeParametersData(object);
  Release(fields.sourceName);
  Release(fields.fontName);
}

template <TimeCodeFlag Flag>
RBBoolean GetTimeCodeFlag(REALobject object, int32_t) {
  return ((TimeCodeData(object).definition.flags & FlagBit(Flag)) != 0) == TrueWhenSet(Flag);
}

template <TimeCodeFlag Flag>
void SetTimeCodeFlag(REALobject object, int32_t, RBBoolean value) {
  int32_t& flags = TimeCodeData(object).definition.flags;
  const bool set = (value != 0) == TrueWhenSet(Flag);
  flags = set ? (flags | FlagBit(Flag)) : (flags & ~FlagBit(Flag));
}

namespace {

// Where a field is: a number of the definition, the counter, or a byte of the record.
template <TimeCodeField Field>
auto& FieldOf(TimeCodeFields& fields) {
  if constexpr (Field == TimeCodeField::NumberOfFrames) return fields.definition.numFrames;
  if constexpr (Field == TimeCodeField::Flags) return fields.definition.flags;
  if constexpr (Field == TimeCodeField::TimeScale) return fields.definition.timeScale;
  if constexpr (Field == TimeCodeField::FrameDuration) return fields.definition.frameDuration;
  if constexpr (Field == TimeCodeField::Hours) return fields.record.time[0];
  if constexpr (Field == TimeCodeField::Minutes) return fields.record.time[1];
  if constexpr (Field == TimeCodeField::Seconds) return fields.record.time[2];
  if constexpr (Field == TimeCodeField::Frames) return fields.record.time[3];
}

}  // namespace

// Bytes read unsigned and take the value's low 8 bits.
template <TimeCodeField Field>
int32_t GetTimeCodeField(REALobject object, int32_t) {
  TimeCodeFields& fields = TimeCodeData(object);
  if constexpr (Field == TimeCodeField::Counter) {
    int32_t counter = 0;
    std::memcpy(&counter, fields.record.time, sizeof counter);
    return counter;
  } else {
    return static_cast<int32_t>(FieldOf<Field>(fields));
  }
}

template <TimeCodeField Field>
void SetTimeCodeField(REALobject object, int32_t, int32_t value) {
  TimeCodeFields& fields = TimeCodeData(object);
  if constexpr (Field == TimeCodeField::Counter) {
    std::memcpy(fields.record.time, &value, sizeof value);
  } else {
    auto& field = FieldOf<Field>(fields);
    field = static_cast<std::remove_reference_t<decltype(field)>>(value);
  }
}

void TimeCodeClose(REALobject object) { Release(TimeCodeData(object).sourceName); }

template RBBoolean GetTimeCodeFlag<TimeCodeFlag::UseTimeCode>(REALobject, int32_t);
template RBBoolean GetTimeCodeFlag<TimeCodeFlag::DropFrames>(REALobject, int32_t);
template RBBoolean GetTimeCodeFlag<TimeCodeFlag::IsNeg>(REALobject, int32_t);
template RBBoolean GetTimeCodeFlag<TimeCodeFlag::Use24Hours>(REALobject, int32_t);
template void SetTimeCodeFlag<TimeCodeFlag::UseTimeCode>(REALobject, int32_t, RBBoolean);
template void SetTimeCodeFlag<TimeCodeFlag::DropFrames>(REALobject, int32_t, RBBoolean);
template void SetTimeCodeFlag<TimeCodeFlag::IsNeg>(REALobject, int32_t, RBBoolean);
template void SetTimeCodeFlag<TimeCodeFlag::Use24Hours>(REALobject, int32_t, RBBoolean);
#define KZV_TIME_CODE_FIELD(name)                                                     \
  template int32_t GetTimeCodeField<TimeCodeField::name>(REALobject, int32_t);        \
  template void SetTimeCodeField<TimeCodeField::name>(REALobject, int32_t, int32_t);
KZV_TIME_CODE_FIELD(NumberOfFrames)
KZV_TIME_CODE_FIELD(Flags)
KZV_TIME_CODE_FIELD(TimeScale)
KZV_TIME_CODE_FIELD(FrameDuration)
KZV_TIME_CODE_FIELD(Counter)
KZV_TIME_CODE_FIELD(Hours)
KZV_TIME_CODE_FIELD(Minutes)
KZV_TIME_CODE_FIELD(Seconds)
KZV_TIME_CODE_FIELD(Frames)
#undef KZV_TIME_CODE_FIELD
