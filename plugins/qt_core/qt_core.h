// KZVQTCorePlugin: user data lists, the rate-changed notification and sound output. The
// instance data of each class as the host lays it out, and the registered functions
// (registration.cpp lists them in the interface's order). Only the host's types here, so
// that the registration tables see none of QuickTime's.
#pragma once

#include <rb/plugin.h>

#include <cstddef>
#include <cstdint>

struct UserDataFields {
  uint32_t tag;  // kUserDataTag once constructed
  RBBoolean release;  // dispose of the list on Close
  uint8_t unused[3];
  int32_t lastError;
  uint32_t list;  // QuickTime's user data list, 0 for none
};
static_assert(sizeof(UserDataFields) == 16, "QTUserDataKZV's instance data");
constexpr uint32_t kUserDataTag = 0x51545544;  // 'QTUD'

struct RateChangedFields {
  int32_t lastError;
  uint32_t callBack;  // QuickTime's callback, 0 for none
  REALmovie movie;    // locked while held
  void* action;       // the Action handler, as the callback was made
  double rate;
  uint32_t flags;
  uint32_t unused;
};
static_assert(sizeof(RateChangedFields) == 32 && offsetof(RateChangedFields, rate) == 16,
              "QTMovieRateChangedKZV's instance data");

struct SoundOutputFields {
  uint32_t channel;  // QuickTime's sound channel, 0 for none
  RBBoolean ownsChannel;
  uint8_t unused[3];
  int32_t lastError;
  int32_t channelCount;
  uint32_t reserved;
  int32_t sampleRate;
  REALstring format;
};
static_assert(sizeof(SoundOutputFields) == 28, "QTSoundOutputKZV's instance data");

extern REALclassDefinition gUserDataClass;
extern REALclassDefinition gRateChangedClass;
extern REALclassDefinition gSoundOutputClass;
// The host's word for the Action event.
uint32_t RateChangedActionWord();

// QTUserDataKZV and the movie extension.
void UserDataConstructor(REALobject object);
void UserDataClose(REALobject object);
REALstring UserDataBinary(REALobject object);
void SetUserDataBinary(REALobject object, REALstring bytes);
void RemoveText(REALobject object, REALstring type, int32_t index, int32_t region);
REALstring GetText(REALobject object, REALstring type, int32_t index, int32_t region);
void AddText(REALobject object, REALstring type, int32_t index, int32_t region, REALstring text);
REALstring GetNextType(REALobject object, REALstring type);
int32_t CountType(REALobject object, REALstring type);
void RemoveData(REALobject object, REALstring type, int32_t index);
REALstring GetData(REALobject object, REALstring type, int32_t index);
void AddData(REALobject object, REALstring type, REALstring data);
REALobject MovieUserData(REALmovie movie);
int32_t RegisterAccessKey(REALmovie movie, REALstring keyType, RBBoolean systemWide, REALstring key);
int32_t UnregisterAccessKey(REALmovie movie, REALstring keyType, RBBoolean systemWide, REALstring key);

// QTMovieRateChangedKZV.
void WatchRate(REALobject object, REALmovie movie, int32_t flags, double rate);
void WatchNothing(REALobject object);
void RateChangedReset(REALobject object);
void RateChangedClose(REALobject object);

// QTSoundOutputKZV.
void SoundOutputConstructor(REALobject object);
void SoundOutputClose(REALobject object);
REALstring SoundFormatConstant(REALobject object, int32_t code);
void SoundSetVolume(REALobject object, int32_t left, int32_t right);
void SoundGetVolume(REALobject object, int32_t* left, int32_t* right);
void SoundWait(REALobject object, double seconds);
void SoundPause(REALobject object);
void SoundResume(REALobject object);
void SoundQuiet(REALobject object);
void SoundFlush(REALobject object);
void SoundPlay(REALobject object, REALmemoryBlock buffer, int32_t size);
