// RamStreamKZV: a growable byte buffer read and written like a binary file. The fields
// live in the object's instance data; the host reads several of them directly.
#pragma once

#include <windows.h>

#include <rb/plugin.h>

#include <cstddef>

struct RamStreamFields {
  int32_t position;        // 0: offset of the next read or write
  int32_t length;          // 4: number of valid bytes
  int32_t memoryUsed;      // 8: size of the buffer in bytes
  HGLOBAL buffer;          // 12: movable GlobalAlloc block, or null
  RBBoolean littleEndian;  // 16: integers are little-endian
};
static_assert(sizeof(RamStreamFields) == 20, "RamStreamKZV instance data");
static_assert(offsetof(RamStreamFields, position) == 0, "Position is read and written by the host");
static_assert(offsetof(RamStreamFields, length) == 4, "Length is read by the host");
static_assert(offsetof(RamStreamFields, memoryUsed) == 8, "MemoryUsed is read by the host");
static_assert(offsetof(RamStreamFields, littleEndian) == 16, "LittleEndian is read and written by the host");

extern REALclassDefinition gRamStreamClass;

inline RamStreamFields& RamStreamData(REALobject stream) {
  return *ClassData<RamStreamFields>(stream, gRamStreamClass);
}

// Registered functions.
REALobject CreateRamStream(int32_t guessSize);
void RamStreamClose(REALobject stream);
void RamStreamSetLength(REALobject stream, int32_t, int32_t length);
void RamStreamSetMemoryUsed(REALobject stream, int32_t, int32_t size);
RBBoolean RamStreamEOF(REALobject stream, int32_t);

REALmemoryBlock RamStreamReadBlock(REALobject stream, int32_t count);
REALmemoryBlock RamStreamLookBlock(REALobject stream, int32_t count);
void RamStreamWriteBlock(REALobject stream, REALmemoryBlock data, int32_t count);
REALstring RamStreamRead(REALobject stream, int32_t count);
REALstring RamStreamLook(REALobject stream, int32_t count);
void RamStreamWrite(REALobject stream, REALstring data);
int32_t RamStreamReadByte(REALobject stream);
int32_t RamStreamLookByte(REALobject stream);
void RamStreamWriteByte(REALobject stream, int32_t data);
int32_t RamStreamReadLong(REALobject stream);
int32_t RamStreamLookLong(REALobject stream);
void RamStreamWriteLong(REALobject stream, int32_t data);
int32_t RamStreamReadShort(REALobject stream);
int32_t RamStreamLookShort(REALobject stream);
void RamStreamWriteShort(REALobject stream, int32_t data);
REALstring RamStreamReadPString(REALobject stream);
REALstring RamStreamLookPString(REALobject stream);
void RamStreamWritePString(REALobject stream, REALstring data);
