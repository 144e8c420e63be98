// KZVMainPlugin: the global methods around strings, memoryblocks and host objects, and
// the methods it adds to every object.
#pragma once

#include <rb/plugin.h>

// Strings, encodings and four-character codes.
int32_t GetHash32(REALstring s);
REALobject NewInstance(REALstring className);
int32_t GetEncodingOfString(REALstring s);
void SetEncodingOfString(REALstring s, int32_t encoding);
REALstring StringFromOSTypeCode(int32_t code);
int32_t OSTypeFromStringText(REALstring text);
REALstring CloneString(REALstring s);
REALstring BitwiseXORStringBytes(REALstring s, int32_t value);

// Memoryblocks.
REALmemoryBlock StringToMemoryBlock(REALstring s);
REALmemoryBlock StringToMemoryBlockByReference(REALstring s);
REALstring MemoryBlockToString(REALmemoryBlock block);
REALstring MemoryBlockToStringWithLength(REALmemoryBlock block, int32_t length);
REALmemoryBlock CloneMemoryBlock(REALmemoryBlock block);
REALmemoryBlock CloneMemoryBlockWithLength(REALmemoryBlock block, int32_t length);
REALobject NewStringMemoryBlock(REALstring data);

// Callbacks a program can hand to a system or library call, and their addresses.
int32_t ReturnErrPtr();
int32_t ReturnOutPtr();
int32_t ReturnInPtr();

// The host's bookkeeping: handle addresses and reference counts.
int32_t GetObjectMemoryAddress(REALobject object);
int32_t GetStringMemoryAddress(REALstring s);
int32_t GetObjectLockCount(REALobject object);
int32_t GetStringLockCount(REALstring s);
