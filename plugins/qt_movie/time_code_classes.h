// The time code classes: QTTimeCodeCreationParametersKZV, the parameters a time code track
// is added to a movie with, and QTTimeCodeKZV, a time code with its definition, record,
// frame number and source name. Both are plain data the host reads and writes directly.
// The fields need only the host's types; the definition and record are laid out as
// QuickTime's (time_code_classes.cpp checks that they are).
#pragma once

#include <rb/plugin.h>

#include <cstddef>

struct TimeCodeParametersFields {
  int32_t height;              // 0: 16.16
  RBBoolean isNeg;             // 4
  uint8_t unused5[3];
  int32_t frameDuration;       // 8
  int32_t numberOfFrames;      // 12
  RBBoolean dropFrames;        // 16
  uint8_t unused17[3];
  int32_t hours;               // 20
  RBBoolean useTimeCode;       // 24
  uint8_t unused25[3];
  int32_t minutes;             // 28
  RBBoolean use24Hours;        // 32
  uint8_t unused33[3];
  int32_t seconds;             // 36
  int32_t timeScale;           // 40
  int32_t frames;              // 44
  int32_t counterStartValue;   // 48
  RBBoolean displayBelowVideo; // 52
  uint8_t unused53[3];
  REALstring sourceName;       // 56
  REALstring fontName;         // 60
  RBBoolean displayTimeCode;   // 64
  uint8_t unused65[3];
  int32_t fontFace;            // 68
  int32_t fontSize;            // 72
  int32_t fontForeColor;       // 76: 0xRRGGBB
  int32_t fontBackColor;       // 80
};
static_assert(sizeof(TimeCodeParametersFields) == 84, "QTTimeCodeCreationParametersKZV instance data");
static_assert(offsetof(TimeCodeParametersFields, sourceName) == 56, "source name");
static_assert(offsetof(TimeCodeParametersFields, fontBackColor) == 80, "background colour");

#pragma pack(push, 2)
struct TimeCodeDefinitionFields {
  int32_t flags;
  int32_t timeScale;
  int32_t frameDuration;
  uint8_t numFrames;
  uint8_t padding;
};

// Hours, minutes (bit 0x80: a negative time), seconds and frames, or one counter, at an
// offset no 32-bit value is aligned at: read and written byte by byte.
struct TimeCodeRecordFields {
  uint8_t time[4];
};

struct TimeCodeFields {
  int32_t frameNumber;                  // 0
  TimeCodeDefinitionFields definition;  // 4
  TimeCodeRecordFields record;          // 18: right after the definition
  uint16_t unused22;
  REALstring sourceName;                // 24
};
#pragma pack(pop)
static_assert(sizeof(TimeCodeFields) == 28, "QTTimeCodeKZV instance data");
static_assert(offsetof(TimeCodeFields, record) == 18, "the record after the definition");
static_assert(offsetof(TimeCodeFields, sourceName) == 24, "source name");

extern REALclassDefinition gTimeCodeParametersClass;
extern REALclassDefinition gTimeCodeClass;

inline TimeCodeParametersFields& TimeCodeParametersData(REALobject object) {
  return *ClassData<TimeCodeParametersFields>(object, gTimeCodeParametersClass);
}
inline TimeCodeFields& TimeCodeData(REALobject object) { return *ClassData<TimeCodeFields>(object, gTimeCodeClass); }

// The parameters' construction and closing.
void TimeCodeParametersConstruct(REALobject object);
void TimeCodeParametersClose(REALobject object);

// QTTimeCodeKZV's properties over its definition's flags, its fields and its record.
enum class TimeCodeFlag { UseTimeCode, DropFrames, IsNeg, Use24Hours };
template <TimeCodeFlag Flag>
RBBoolean GetTimeCodeFlag(REALobject object, int32_t);
template <TimeCodeFlag Flag>
void SetTimeCodeFlag(REALobject object, int32_t, RBBoolean value);
enum class TimeCodeField { NumberOfFrames, Flags, TimeScale, FrameDuration, Counter, Hours, Minutes, Seconds, Frames };
template <TimeCodeField Field>
int32_t GetTimeCodeField(REALobject object, int32_t);
template <TimeCodeField Field>
void SetTimeCodeField(REALobject object, int32_t, int32_t value);
void TimeCodeClose(REALobject object);
