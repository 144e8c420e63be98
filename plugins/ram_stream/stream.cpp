// The registered functions of RamStreamKZV and CreateRamStreamKZV. A read takes bytes at
// Position and moves past them; a look takes the same bytes and leaves Position alone.
#include <rb/stream_bytes.h>

#include <cstring>

#include "buffer.h"
#include "ram_stream.h"

namespace {

constexpr int32_t kDefaultSize = 0x8000;

REALstring StringOfBytes(const unsigned char* bytes, int32_t count) {
  return StringFromBytes(bytes, count, kREALEncodingUnknown);
}

REALmemoryBlock BlockOfBytes(const unsigned char* bytes, int32_t count) { return MemoryBlockFromBytes(bytes, count); }

// Up to `count` bytes at Position + `skip` as a new string or memoryblock; nil when there
// are none. A read moves past the bytes only when the result could be made.
template <typename Result, Result (*Make)(const unsigned char*, int32_t), bool Advance>
Result TakeBytes(RamStreamFields& stream, int32_t skip, int32_t count) {
  Result result = nullptr;
  const int32_t taken =
      Peek(stream, skip, count, [&](const unsigned char* bytes, int32_t n) { result = Make(bytes, n); });
  if (Advance && result != nullptr) stream.position += taken;
  return result;
}

template <typename Result, Result (*Make)(const unsigned char*, int32_t), bool Advance>
Result TakeBytes(REALobject object, int32_t count) {
  return TakeBytes<Result, Make, Advance>(RamStreamData(object), 0, count);
}

// A short integer read still moves past the bytes it found, and answers 0.
template <int Width, bool Advance>
int32_t TakeInteger(REALobject object) {
  RamStreamFields& stream = RamStreamData(object);
  unsigned char bytes[Width] = {};
  const int32_t taken =
      Peek(stream, 0, Width, [&](const unsigned char* found, int32_t n) { std::memcpy(bytes, found, n); });
  if (Advance) stream.position += taken;
  return taken == Width ? DecodeInteger<Width>(bytes, stream.littleEndian != 0) : 0;
}

template <int Width>
void PutInteger(REALobject object, int32_t value) {
  RamStreamFields& stream = RamStreamData(object);
  unsigned char bytes[Width];
  EncodeInteger<Width>(value, stream.littleEndian != 0, bytes);
  Put(stream, bytes, Width);
}

// A length byte L, then up to L bytes. A read consumes the length byte even when it is 0
// and nothing follows.
template <bool Advance>
REALstring TakePString(REALobject object) {
  RamStreamFields& stream = RamStreamData(object);
  unsigned char length = 0;
  const int32_t taken = Peek(stream, 0, 1, [&](const unsigned char* found, int32_t) { length = found[0]; });
  if (Advance) stream.position += taken;
  if (taken == 0 || length == 0) return nullptr;
  return TakeBytes<REALstring, StringOfBytes, Advance>(stream, Advance ? 0 : 1, length);
}

}  // namespace

REALobject CreateRamStream(int32_t guessSize) {
  REALobject object = PluginNewInstance("RamStreamKZV");
  if (object == nullptr) return nullptr;
  RamStreamFields& stream = RamStreamData(object);
  stream.position = stream.length = stream.memoryUsed = 0;
  stream.buffer = nullptr;
  ResizeBuffer(stream, guessSize < 2 ? kDefaultSize : guessSize);
  return object;
}

void RamStreamClose(REALobject object) {
  RamStreamFields& stream = RamStreamData(object);
  if (stream.buffer == nullptr) return;
  GlobalFree(stream.buffer);
  stream.buffer = nullptr;
  stream.position = 0;
}

void RamStreamSetLength(REALobject object, int32_t, int32_t length) {
  RamStreamFields& stream = RamStreamData(object);
  if (stream.buffer == nullptr) return;
  ExtendTo(stream, length);
  // A length the buffer could not be made to reach is refused: the bytes up to it were
  // never written.
  if (stream.buffer == nullptr || length > stream.length) return;
  stream.length = std::max(length, 0);
}

void RamStreamSetMemoryUsed(REALobject object, int32_t, int32_t size) {
  RamStreamFields& stream = RamStreamData(object);
  if (stream.buffer != nullptr) ResizeBuffer(stream, size);
}

RBBoolean RamStreamEOF(REALobject object, int32_t) {
  const RamStreamFields& stream = RamStreamData(object);
  return stream.buffer == nullptr || stream.position >= stream.length;
}

REALmemoryBlock RamStreamReadBlock(REALobject object, int32_t count) {
  return TakeBytes<REALmemoryBlock, BlockOfBytes, true>(object, count);
}
REALmemoryBlock RamStreamLookBlock(REALobject object, int32_t count) {
  return TakeBytes<REALmemoryBlock, BlockOfBytes, false>(object, count);
}
REALstring RamStreamRead(REALobject object, int32_t count) {
  return TakeBytes<REALstring, StringOfBytes, true>(object, count);
}
REALstring RamStreamLook(REALobject object, int32_t count) {
  return TakeBytes<REALstring, StringOfBytes, false>(object, count);
}
int32_t RamStreamReadByte(REALobject object) { return TakeInteger<1, true>(object); }
int32_t RamStreamLookByte(REALobject object) { return TakeInteger<1, false>(object); }
int32_t RamStreamReadShort(REALobject object) { return TakeInteger<2, true>(object); }
int32_t RamStreamLookShort(REALobject object) { return TakeInteger<2, false>(object); }
int32_t RamStreamReadLong(REALobject object) { return TakeInteger<4, true>(object); }
int32_t RamStreamLookLong(REALobject object) { return TakeInteger<4, false>(object); }
REALstring RamStreamReadPString(REALobject object) { return TakePString<true>(object); }
REALstring RamStreamLookPString(REALobject object) { return TakePString<false>(object); }

namespace {
// Puts bytes into the object's stream.
auto Into(REALobject object) {
  return [object](const void* bytes, int32_t count) { Put(RamStreamData(object), bytes, count); };
}
}  // namespace

void RamStreamWriteBlock(REALobject object, REALmemoryBlock data, int32_t count) {
  PutBlock(data, count, Into(object));
}
void RamStreamWrite(REALobject object, REALstring data) { PutString(data, Into(object)); }
void RamStreamWritePString(REALobject object, REALstring data) { PutPString(data, Into(object)); }

void RamStreamWriteByte(REALobject object, int32_t data) { PutInteger<1>(object, data); }
void RamStreamWriteShort(REALobject object, int32_t data) { PutInteger<2>(object, data); }
void RamStreamWriteLong(REALobject object, int32_t data) { PutInteger<4>(object, data); }
