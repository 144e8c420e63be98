// KZVMainPlugin's services around the system: waiting, the master volume and mute, the
// cursor, the system font, the double-click interval, the folderitem extension, the time
// zone, the keyboard, and standard input and output.
#pragma once

#include <windows.h>

#include <rb/plugin.h>

#include <cstddef>

// Waiting, sound, cursor, system font and double-click interval.
void Delay(double seconds);
void SetSoundVolume(double fraction);
double GetSoundVolume();
void SetSoundMute(RBBoolean mute);
RBBoolean GetSoundMute();
void ShowTheCursor();
void HideTheCursor();
REALstring SystemFontName();
int32_t GetDoubleClickInterval();

// The folderitem extension.
int32_t VolumeSizeKB(REALfolderItem item);
double VolumeSize(REALfolderItem item);
int32_t VolumeFreeSizeKB(REALfolderItem item);
double VolumeFreeSize(REALfolderItem item);
RBBoolean IsFileDataForkOpenReadWrite(REALfolderItem item);

// FSSpec records of QuickTime, 262 bytes as copied.
REALmemoryBlock FileSpecOfFolderItem(REALfolderItem item);
REALfolderItem FolderItemOfFileSpec(REALmemoryBlock block);

// TimeZoneKZV: the offset from UTC now in effect, in seconds and as hours and minutes.
struct TimeZoneFields {
  int32_t totalSeconds;  // 0
  int32_t seconds;       // 4
  int32_t minutes;       // 8
  int32_t hours;         // 12
  double latitude;       // 16
  double longitude;      // 24
};
static_assert(sizeof(TimeZoneFields) == 32, "TimeZoneKZV instance data");
static_assert(offsetof(TimeZoneFields, hours) == 12, "GmtDeltaHours is read by the host");
static_assert(offsetof(TimeZoneFields, longitude) == 24, "TimeZoneKZV layout");

extern REALclassDefinition gTimeZoneClass;

void TimeZoneConstructor(REALobject object);
double TimeZoneLatitude(REALobject object, int32_t param);
double TimeZoneLongitude(REALobject object, int32_t param);

// KeyCodesKZV: the keyboard layout and the keys of the US layout's characters.
struct KeyCodesFields {
  int32_t lastError;  // 0
  int32_t state;      // 4: the program's own
  HKL layout;         // 8
  uint32_t reserved;  // 12
};
static_assert(sizeof(KeyCodesFields) == 16, "KeyCodesKZV instance data");
static_assert(offsetof(KeyCodesFields, state) == 4, "State is read and written by the host");

extern REALclassDefinition gKeyCodesClass;

void KeyCodesConstructor(REALobject object);
REALstring KeyCodesName(REALobject object, int32_t param);
void KeyCodesUpdate(REALobject object);
int32_t KeyCodesAsciiToKeyCode(REALobject object, int32_t ascii);
int32_t KeyCodesKeyCodeToAscii(REALobject object, int32_t keyCode);
RBBoolean KeyCodesTestForKeyDown(REALobject object, int32_t keyCode);
RBBoolean KeyCodesTestForAsciiKeyDown(REALobject object, int32_t ascii);

// StdoutKZV and StdinKZV: one unused byte of instance data each.
struct StandardStreamFields {
  uint8_t unused;
};
static_assert(sizeof(StandardStreamFields) == 1, "StdoutKZV and StdinKZV instance data");

void StdoutWrite(REALobject object, REALstring data);
REALstring StdinRead(REALobject object, int32_t count);
