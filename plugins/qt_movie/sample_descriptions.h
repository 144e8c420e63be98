// QTSampleDescriptionKZV and its seven subclasses: snapshots of one sample description of
// a track's media. They share one record; each string field holds one reference of its own.
#pragma once

#include <rb/plugin.h>

#include <cstdint>

struct DescriptionFields {
  REALstring codecType;  // 0: read and written by the host directly
  RBBoolean italic;
  REALstring decompressorType;
  RBBoolean outline;
  REALstring codecVendor;
  RBBoolean bold;
  REALstring defaultFontName;
  RBBoolean underline;
  REALstring codecName;
  RBBoolean condense;
  REALstring rendererType;
  RBBoolean extend;
  int32_t channelCount;
  RBBoolean shadow;
  int32_t sampleSize;
  alignas(8) double sampleRate;  // the doubles on 8 bytes, as a Windows compiler places them
  int32_t displayFlags;
  int32_t textJustification;
  int32_t backgroundColor;  // host Colors, 0x00RRGGBB
  int32_t left;
  int32_t top;
  int32_t textHeight;
  int32_t textAscent;
  int32_t textFontID;
  int32_t textSize;
  int32_t textColor;
  int32_t textFace;
  int32_t temporalQuality;
  int32_t spatialQuality;
  int32_t width;
  int32_t height;
  alignas(8) double horizontalResolution;
  alignas(8) double verticalResolution;
  int32_t size;
  int32_t frameCount;
  int32_t depth;
};

extern REALclassDefinition gSampleDescriptionClass;

inline DescriptionFields* DescriptionData(REALobject object) {
  return ClassData<DescriptionFields>(object, gSampleDescriptionClass);
}

void SampleDescriptionDestructor(REALobject description);

// The string fields' accessors: reading gives the caller a reference of its own (nil for
// none); assigning lets the old string go and keeps the new one.
template <REALstring DescriptionFields::*Field>
REALstring GetDescriptionString(REALobject object, int32_t) {
  REALstring value = DescriptionData(object)->*Field;
  if (value != nullptr) REALLockString(value);
  return value;
}

template <REALstring DescriptionFields::*Field>
void SetDescriptionString(REALobject object, int32_t, REALstring value) {
  REALstring& field = DescriptionData(object)->*Field;
  if (field != nullptr) REALUnlockString(field);
  field = nullptr;
  if (value != nullptr) REALLockString(value);
  field = value;
}

template <typename T, T DescriptionFields::*Field>
T GetDescriptionValue(REALobject object, int32_t) {
  return DescriptionData(object)->*Field;
}

template <typename T, T DescriptionFields::*Field>
void SetDescriptionValue(REALobject object, int32_t, T value) {
  DescriptionData(object)->*Field = value;
}
