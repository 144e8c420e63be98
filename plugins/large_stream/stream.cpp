// The registered functions of LargeBinaryStreamKZV. Positions are the system's file
// position: nothing is buffered here. Without a file (a stream made with New, or closed)
// reads give nil or 0 and writes do nothing.
#include <windows.h>

#include <rb/global_buffer.h>
#include <rb/stream_bytes.h>

#include "file_position.h"
#include "large_stream.h"

namespace {

HANDLE FileOf(REALobject object) { return LargeStreamData(object).file; }

// The number of bytes transferred; 0 when there is no file, nothing to do, or the call fails.
int32_t ReadBytes(HANDLE file, void* bytes, int32_t count) {
  DWORD done = 0;
  if (file == nullptr || bytes == nullptr || count <= 0) return 0;
  if (!ReadFile(file, bytes, static_cast<DWORD>(count), &done, nullptr)) return 0;
  return static_cast<int32_t>(done);
}

int32_t WriteBytes(HANDLE file, const void* bytes, int32_t count) {
  DWORD done = 0;
  if (file == nullptr || bytes == nullptr || count <= 0) return 0;
  if (!WriteFile(file, bytes, static_cast<DWORD>(count), &done, nullptr)) return 0;
  return static_cast<int32_t>(done);
}

// A short read still moves the file position past what it got, and answers 0.
template <int Width>
int32_t ReadInteger(REALobject object) {
  unsigned char bytes[Width];
  if (ReadBytes(FileOf(object), bytes, Width) != Width) return 0;
  return DecodeInteger<Width>(bytes, LargeStreamData(object).littleEndian != 0);
}

template <int Width>
void WriteInteger(REALobject object, int32_t value) {
  unsigned char bytes[Width];
  EncodeInteger<Width>(value, LargeStreamData(object).littleEndian != 0, bytes);
  WriteBytes(FileOf(object), bytes, Width);
}

}  // namespace

void LargeStreamConstruct(REALobject object) {
  LargeStreamFields& fields = LargeStreamData(object);
  fields.live = 1;
  fields.noCache = false;
  fields.littleEndian = false;
}

void LargeStreamClose(REALobject object) {
  LargeStreamFields& fields = LargeStreamData(object);
  if (fields.file == nullptr) return;
  CloseHandle(fields.file);
  fields.file = nullptr;
}

void LargeStreamDestruct(REALobject object) {
  LargeStreamClose(object);
  LargeStreamData(object).live = 0;
}

// True at the end of the file, and when the size or the position cannot be had; a
// position beyond the end is not the end.
RBBoolean LargeStreamEOF(REALobject object, int32_t) {
  const HANDLE file = FileOf(object);
  int64_t size = 0;
  int64_t position = 0;
  if (file == nullptr || !FileSize(file, size) || !FilePosition(file, position)) return true;
  return position == size;
}

double LargeStreamGetLength(REALobject object, int32_t) {
  const HANDLE file = FileOf(object);
  int64_t size = 0;
  return file != nullptr && FileSize(file, size) ? static_cast<double>(size) : 0.0;
}

// Cuts or extends the file; the position stays where it was, even beyond the new end.
void LargeStreamSetLength(REALobject object, int32_t, double length) {
  const HANDLE file = FileOf(object);
  int64_t end = 0;
  int64_t position = 0;
  if (file == nullptr || !OffsetFromDouble(length, end) || !FilePosition(file, position)) return;
  if (!MoveTo(file, end)) return;
  SetEndOfFile(file);
  MoveTo(file, position);
}

double LargeStreamGetPosition(REALobject object, int32_t) {
  const HANDLE file = FileOf(object);
  int64_t position = 0;
  return file != nullptr && FilePosition(file, position) ? static_cast<double>(position) : 0.0;
}

void LargeStreamSetPosition(REALobject object, int32_t, double position) {
  const HANDLE file = FileOf(object);
  int64_t offset = 0;
  if (file != nullptr && OffsetFromDouble(position, offset)) MoveTo(file, offset);
}

// Read straight into the memoryblock the program gets; a short read hands over a copy of
// the bytes it got instead.
REALmemoryBlock LargeStreamReadBlock(REALobject object, int32_t count) {
  const HANDLE file = FileOf(object);
  if (file == nullptr || count <= 0) return nullptr;
  REALmemoryBlock block = newMemoryBlock(count);
  if (block == nullptr) return nullptr;
  void* bytes = memoryBlockGetPtr(block);
  const int32_t read = ReadBytes(file, bytes, count);
  if (read == count) return block;
  REALmemoryBlock shorter = MemoryBlockFromBytes(bytes, read);
  REALUnlockObject(block);
  return shorter;
}

namespace {
// Writes bytes to the object's file.
auto Into(REALobject object) {
  return [object](const void* bytes, int32_t count) { WriteBytes(FileOf(object), bytes, count); };
}
}  // namespace

void LargeStreamWriteBlock(REALobject object, REALmemoryBlock data, int32_t count) {
  PutBlock(data, count, Into(object));
}

REALstring LargeStreamRead(REALobject object, int32_t count) {
  const HANDLE file = FileOf(object);
  if (file == nullptr || count <= 0) return nullptr;
  GlobalBuffer area(static_cast<size_t>(count));
  if (!area) return nullptr;
  return StringFromBytes(area.get(), ReadBytes(file, area.get(), count), kREALEncodingUnknown);
}

void LargeStreamWrite(REALobject object, REALstring data) {
  PutString(data, Into(object));
}

int32_t LargeStreamReadByte(REALobject object) { return ReadInteger<1>(object); }
int32_t LargeStreamReadShort(REALobject object) { return ReadInteger<2>(object); }
int32_t LargeStreamReadLong(REALobject object) { return ReadInteger<4>(object); }
void LargeStreamWriteByte(REALobject object, int32_t data) { WriteInteger<1>(object, data); }
void LargeStreamWriteShort(REALobject object, int32_t data) { WriteInteger<2>(object, data); }
void LargeStreamWriteLong(REALobject object, int32_t data) { WriteInteger<4>(object, data); }

// A length byte L, then up to L bytes; nil when the length byte is missing or 0.
REALstring LargeStreamReadPString(REALobject object) {
  const HANDLE file = FileOf(object);
  unsigned char length = 0;
  if (ReadBytes(file, &length, 1) != 1 || length == 0) return nullptr;
  unsigned char bytes[255];
  return StringFromBytes(bytes, ReadBytes(file, bytes, length), kREALEncodingUnknown);
}

// The host string's length-prefixed form: its length byte and that many characters.
void LargeStreamWritePString(REALobject object, REALstring data) {
  PutPString(data, Into(object));
}
