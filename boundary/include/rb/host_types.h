// Handles and values that cross the boundary between the REALbasic host and a plug-in.
// Both sides include this header: it is the format they agree on.
#pragma once

#include <cstddef>
#include <cstdint>

// Opaque host handles. Nil is the null handle.
typedef struct REALobjectStruct* REALobject;
typedef struct REALstringStruct* REALstring;
typedef REALobject REALfolderItem;
typedef REALobject REALmemoryBlock;
typedef REALobject REALpicture;
typedef REALobject REALgraphics;
typedef REALobject REALmovie;
typedef REALobject REALwindow;

// A REALbasic Boolean: one byte, 0 false, anything else true.
typedef unsigned char RBBoolean;

// The function REALPluginMain receives: entry name in, entry address (or null) out.
typedef void* (*REALResolver)(const char* entryName);

// The host string record as plug-ins read it. The buffer holds a length byte, the
// characters and a NUL, so buffer + 1 is a C string and buffer a Pascal string.
struct REALstringStruct {
  uint32_t hostWord0;
  unsigned char* buffer;
  uint32_t hostWord2;
  uint32_t length;
};
static_assert(sizeof(void*) == 4, "the plug-in interface is 32-bit");
static_assert(offsetof(REALstringStruct, buffer) == 4, "string buffer word");
static_assert(offsetof(REALstringStruct, length) == 12, "string length word");

// A Mac rectangle of signed 16-bit coordinates: where "drawPicturePrimitive" draws, and a
// control's bounds in its window as "GetControlBounds" fills them.
struct REALrect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
static_assert(sizeof(REALrect) == 8, "four 16-bit coordinates");
typedef REALrect REALcontrolRect;

// Encoding numbers the system uses (Apple's text encoding numbers).
enum : uint32_t {
  kREALEncodingMacRoman = 0,
  kREALEncodingUTF16 = 0x0100,
  kREALEncodingWindowsLatin1 = 0x0500,
  kREALEncodingASCII = 0x0600,
  kREALEncodingUTF8 = 0x08000100,
  kREALEncodingUnknown = 0xFFFF,
};
