// Memoryblocks to and from strings, and copies of memoryblocks. A memoryblock's size is
// negative when the host does not know it (a block over outside bytes); then a length
// the program gives is taken as it stands, otherwise it is cut to the size.
#include <cstring>

#include "main_utilities.h"

namespace {

int32_t BoundedLength(REALmemoryBlock block, int32_t length) {
  const int32_t size = memoryBlockGetSize(block);
  return size >= 0 && length > size ? size : length;
}

// A new memoryblock of `size` bytes holding the first `size` bytes of `source`.
REALmemoryBlock CopyOf(REALmemoryBlock source, int32_t size) {
  if (size < 0) return nullptr;
  REALmemoryBlock copy = newMemoryBlock(size);
  if (copy == nullptr || size == 0) return copy;
  const void* from = memoryBlockGetPtr(source);
  if (from == nullptr) return copy;  // nothing to copy
  void* to = memoryBlockGetPtr(copy);
  if (to == nullptr) {
    REALUnlockObject(copy);
    return nullptr;
  }
  std::memcpy(to, from, static_cast<size_t>(size));
  return copy;
}

}  // namespace

REALmemoryBlock StringToMemoryBlock(REALstring s) {
  if (s == nullptr) return nullptr;
  const int32_t length = static_cast<int32_t>(StringLength(s));
  REALmemoryBlock block = newMemoryBlock(length);
  if (block == nullptr || length == 0) return block;
  void* bytes = memoryBlockGetPtr(block);
  if (bytes == nullptr) {
    REALUnlockObject(block);
    return nullptr;
  }
  std::memcpy(bytes, StringChars(s), static_cast<size_t>(length));
  return block;
}

// Over the string's own characters: valid only while the string lives.
REALmemoryBlock StringToMemoryBlockByReference(REALstring s) {
  if (s == nullptr) return nullptr;
  return PtrToMemoryBlock(const_cast<char*>(StringChars(s)));
}

REALstring MemoryBlockToString(REALmemoryBlock block) {
  if (block == nullptr) return nullptr;
  return StringFromBytes(memoryBlockGetPtr(block), memoryBlockGetSize(block), kREALEncodingUnknown);
}

REALstring MemoryBlockToStringWithLength(REALmemoryBlock block, int32_t length) {
  if (block == nullptr) return nullptr;
  return StringFromBytes(memoryBlockGetPtr(block), BoundedLength(block, length), kREALEncodingUnknown);
}

REALmemoryBlock CloneMemoryBlock(REALmemoryBlock block) {
  if (block == nullptr) return nullptr;
  return CopyOf(block, memoryBlockGetSize(block));
}

REALmemoryBlock CloneMemoryBlockWithLength(REALmemoryBlock block, int32_t length) {
  if (block == nullptr) return nullptr;
  return CopyOf(block, BoundedLength(block, length));
}
