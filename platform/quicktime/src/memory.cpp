// The memory manager: relocatable blocks reached through handles, and pointer blocks.
// A handle is the address of its master pointer, so *handle is the block's bytes; a
// locked block is never moved, so growing it past its room fails instead. Handles and
// pointers are checked against the live ones, so a stale or foreign one is an error, not
// a crash.
#include <array>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

#include "seam_parts.h"

#include "library.h"
#include "memory.h"
#include "objects.h"

namespace {

using qtimpl::Fail;

// The largest block: far more than any movie structure needs, and small enough that
// sizes and offsets computed from it stay within 32 bits.
constexpr Size kLargestBlock = 0x40000000;

struct HandleBlock {
  char* master = nullptr;  // first, so that the handle is the block's address
  Size size = 0;
  Size room = 0;
  bool locked = false;
};
static_assert(offsetof(HandleBlock, master) == 0, "a handle points at its master pointer");

struct PointerBlock {
  Size size;
  uint32_t pad[3];  // keeps the bytes 16-byte aligned
};

// Large blocks of disposed handles, kept for new handles of nearly their size, as a heap
// zone reuses its free space: a picture made and disposed of for every frame of a movie
// then costs the system no new pages each time. What is kept stays unreadable to the
// address sanitizer until it is handed out again.
constexpr size_t kSmallestKeptBlock = 256 << 10;
constexpr size_t kKeptBlocks = 4;

struct KeptBlock {
  char* bytes = nullptr;
  size_t room = 0;
};

struct Memory {
  std::unordered_set<HandleBlock*> handles;
  std::unordered_set<char*> pointers;
  std::array<KeptBlock, kKeptBlocks> kept;
};

Memory& memory() { return qtimpl::processWide<Memory>(); }

HandleBlock* BlockOf(Handle handle) {
  auto* block = reinterpret_cast<HandleBlock*>(handle);
  if (handle == nullptr) Fail(nilHandleErr);
  if (memory().handles.count(block) == 0) Fail(memWZErr);
  return block;
}

// Room for `size` bytes, at least one so that the master pointer is never null.
char* Allocate(Size size, bool clear) {
  if (size < 0 || size > kLargestBlock) Fail(size < 0 ? paramErr : memFullErr);
  void* bytes = clear ? std::calloc(static_cast<size_t>(size > 0 ? size : 1), 1)
                      : std::malloc(static_cast<size_t>(size > 0 ? size : 1));
  if (bytes == nullptr) Fail(memFullErr);
  return static_cast<char*>(bytes);
}

// A kept block of at least `size` bytes and less than twice that, taken out; else none.
KeptBlock TakeKeptBlock(Size size, bool clear) {
  const auto wanted = static_cast<size_t>(size);
  if (wanted < kSmallestKeptBlock) return {};
  for (KeptBlock& kept : memory().kept) {
    if (kept.bytes == nullptr || kept.room < wanted || kept.room / 2 >= wanted) continue;
    const KeptBlock taken = kept;
    kept = {};
    ASAN_UNPOISON_MEMORY_REGION(taken.bytes, taken.room);
    if (clear) std::memset(taken.bytes, 0, wanted);
    return taken;
  }
  return {};
}

// The block of a disposed handle, kept where there is room for it, else freed.
void ReleaseBlock(char* bytes, size_t room) {
  if (room >= kSmallestKeptBlock) {
    for (KeptBlock& kept : memory().kept) {
      if (kept.bytes != nullptr) continue;
      kept = {bytes, room};
      ASAN_POISON_MEMORY_REGION(bytes, room);
      return;
    }
  }
  std::free(bytes);
}

Handle MakeHandle(Size size, bool clear) {
  auto block = std::make_unique<HandleBlock>();
  const KeptBlock kept = TakeKeptBlock(size, clear);
  block->master = kept.bytes != nullptr ? kept.bytes : Allocate(size, clear);
  block->size = size;
  block->room = kept.bytes != nullptr ? static_cast<Size>(kept.room) : size > 0 ? size : 1;
  try {
    memory().handles.insert(block.get());
  } catch (...) {
    ReleaseBlock(block->master, static_cast<size_t>(block->room));
    throw;
  }
  return reinterpret_cast<Handle>(block.release());
}

void Resize(HandleBlock& block, Size size) {
  if (size < 0) Fail(paramErr);
  if (size > kLargestBlock) Fail(memFullErr);
  if (size > block.room) {
    if (block.locked) Fail(memFullErr);
    // Growing by half again at least, so that appending one piece after another is cheap.
    Size room = block.room + block.room / 2;
    if (room < size || room > kLargestBlock) room = size;
    void* moved = std::realloc(block.master, static_cast<size_t>(room));
    if (moved == nullptr) Fail(memFullErr);
    block.master = static_cast<char*>(moved);
    block.room = room;
  }
  block.size = size;
}

PointerBlock* PointerOf(Ptr pointer) {
  if (pointer == nullptr) Fail(nilHandleErr);
  if (memory().pointers.count(pointer) == 0) Fail(memWZErr);
  return reinterpret_cast<PointerBlock*>(pointer) - 1;
}

Ptr MakePointer(Size size, bool clear) {
  if (size < 0 || size > kLargestBlock) Fail(size < 0 ? paramErr : memFullErr);
  char* bytes = Allocate(static_cast<Size>(sizeof(PointerBlock)) + size, clear);
  reinterpret_cast<PointerBlock*>(bytes)->size = size;
  Ptr pointer = bytes + sizeof(PointerBlock);
  try {
    memory().pointers.insert(pointer);
  } catch (...) {
    std::free(bytes);
    throw;
  }
  return pointer;
}

}  // namespace

namespace qtimpl {

Handle NewHandleWith(const void* bytes, Size size) {
  Handle handle = MakeHandle(size, false);
  if (size > 0) std::memcpy(*handle, bytes, static_cast<size_t>(size));
  return handle;
}

bool IsLiveHandle(Handle handle) {
  return handle != nullptr && memory().handles.count(reinterpret_cast<HandleBlock*>(handle)) != 0;
}

HandleBytes BytesOf(Handle handle) {
  HandleBlock* block = BlockOf(handle);
  return {block->master, block->size};
}

void SetHandleBytes(Handle handle, const void* bytes, Size size) {
  HandleBlock* block = BlockOf(handle);
  Resize(*block, size);
  if (size > 0) std::memmove(block->master, bytes, static_cast<size_t>(size));
}

void AppendToHandle(Handle handle, const void* bytes, Size size) {
  HandleBlock* block = BlockOf(handle);
  if (size < 0) Fail(paramErr);
  if (size > kLargestBlock - block->size) Fail(memFullErr);
  const Size at = block->size;
  // `bytes` may lie in the block itself, which growing moves.
  const bool inside = bytes >= block->master && bytes < block->master + block->size;
  const Size offset = inside ? static_cast<const char*>(bytes) - block->master : 0;
  Resize(*block, at + size);
  const void* source = inside ? block->master + offset : bytes;
  if (size > 0) std::memmove(block->master + at, source, static_cast<size_t>(size));
}

Handle NewHandle(Size size) { return MakeHandle(size, false); }
Handle NewHandleClear(Size size) { return MakeHandle(size, true); }

// Disposing of nil is nothing; of something that is no handle, an error.
void DisposeHandle(Handle handle) {
  if (handle == nullptr) return;
  HandleBlock* block = BlockOf(handle);
  memory().handles.erase(block);
  ReleaseBlock(block->master, static_cast<size_t>(block->room));
  delete block;
}

Size GetHandleSize(Handle handle) { return BlockOf(handle)->size; }

void SetHandleSize(Handle handle, Size size) { Resize(*BlockOf(handle), size); }

void HLock(Handle handle) { BlockOf(handle)->locked = true; }
void HUnlock(Handle handle) { BlockOf(handle)->locked = false; }
void HLockHi(Handle handle) { BlockOf(handle)->locked = true; }
void MoveHHi(Handle handle) { BlockOf(handle); }

OSErr PtrToHand(const void* source, Handle* result, long size) {
  Check(result != nullptr && (source != nullptr || size == 0), paramErr);
  *result = NewHandleWith(source, size);
  return noErr;
}

OSErr PtrAndHand(const void* source, Handle handle, long size) {
  Check(source != nullptr || size == 0, paramErr);
  AppendToHandle(handle, source, size);
  return noErr;
}

OSErr HandToHand(Handle* handle) {
  Check(handle != nullptr, paramErr);
  const HandleBytes bytes = BytesOf(*handle);
  *handle = NewHandleWith(bytes.data, bytes.size);
  return noErr;
}

OSErr HandAndHand(Handle source, Handle destination) {
  const HandleBytes bytes = BytesOf(source);
  AppendToHandle(destination, bytes.data, bytes.size);
  return noErr;
}

Ptr NewPtr(Size size) { return MakePointer(size, false); }
Ptr NewPtrClear(Size size) { return MakePointer(size, true); }

void DisposePtr(Ptr pointer) {
  if (pointer == nullptr) return;
  PointerBlock* block = PointerOf(pointer);
  memory().pointers.erase(pointer);
  std::free(block);
}

Size GetPtrSize(Ptr pointer) { return PointerOf(pointer)->size; }

OSErr MemError() { return Errors().memory; }

}  // namespace qtimpl

namespace qtseam {

size_t liveHandles() { return memory().handles.size(); }
size_t livePointers() { return memory().pointers.size(); }

}  // namespace qtseam
