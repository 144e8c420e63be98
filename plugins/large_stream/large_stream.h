// LargeBinaryStreamKZV: a binary file stream with 64-bit positions and lengths, which
// cross the host interface as doubles. Every property goes through accessor functions.
#pragma once

#include <windows.h>

#include <rb/plugin.h>

#include <cstddef>

struct LargeStreamFields {
  uint8_t live;            // 0: 1 from construction until destruction
  uint8_t unused1;         // 1
  RBBoolean canWrite;      // 2: opened for writing, or created
  uint8_t unused3;         // 3
  RBBoolean noCache;       // 4: kept and reported; changes nothing here
  RBBoolean littleEndian;  // 5: integers are little-endian
  uint8_t unused6[2];      // 6
  HANDLE file;             // 8: the open file, or null
  uint32_t unused12;       // 12
};
static_assert(sizeof(LargeStreamFields) == 16, "LargeBinaryStreamKZV instance data");
static_assert(offsetof(LargeStreamFields, canWrite) == 2, "can-write flag");
static_assert(offsetof(LargeStreamFields, noCache) == 4, "no-cache flag");
static_assert(offsetof(LargeStreamFields, littleEndian) == 5, "little-endian flag");
static_assert(offsetof(LargeStreamFields, file) == 8, "file handle");

extern REALclassDefinition gLargeStreamClass;

inline LargeStreamFields& LargeStreamData(REALobject stream) {
  return *ClassData<LargeStreamFields>(stream, gLargeStreamClass);
}

// The stream class.
void LargeStreamConstruct(REALobject stream);
void LargeStreamDestruct(REALobject stream);
void LargeStreamClose(REALobject stream);
RBBoolean LargeStreamEOF(REALobject stream, int32_t);
double LargeStreamGetLength(REALobject stream, int32_t);
void LargeStreamSetLength(REALobject stream, int32_t, double length);
double LargeStreamGetPosition(REALobject stream, int32_t);
void LargeStreamSetPosition(REALobject stream, int32_t, double position);

REALmemoryBlock LargeStreamReadBlock(REALobject stream, int32_t count);
void LargeStreamWriteBlock(REALobject stream, REALmemoryBlock data, int32_t count);
REALstring LargeStreamRead(REALobject stream, int32_t count);
void LargeStreamWrite(REALobject stream, REALstring data);
int32_t LargeStreamReadByte(REALobject stream);
void LargeStreamWriteByte(REALobject stream, int32_t data);
int32_t LargeStreamReadLong(REALobject stream);
void LargeStreamWriteLong(REALobject stream, int32_t data);
int32_t LargeStreamReadShort(REALobject stream);
void LargeStreamWriteShort(REALobject stream, int32_t data);
REALstring LargeStreamReadPString(REALobject stream);
void LargeStreamWritePString(REALobject stream, REALstring data);

// The folderitem extension.
REALobject OpenAsLargeBinaryStream(REALfolderItem item, RBBoolean write);
REALobject CreateLargeBinaryStream(REALfolderItem item, REALstring macType, REALstring macCreator);
double FileDataLength(REALfolderItem item);
double CompressedFileLength(REALfolderItem item);
RBBoolean IsCompressedFile(REALfolderItem item);
RBBoolean IsEncryptedFile(REALfolderItem item);
