// The GlobalAlloc family. A fixed block's handle is its address; a moveable block's handle
// is the address of a cell that holds the block's current address, as on Windows, and
// GlobalLock turns it into that address.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <win32_seam/system.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/process_wide.h"

namespace {

using win32::fail;

// No single block of 2 GiB or more fits in the address space of a 32-bit Windows process.
constexpr SIZE_T largestBlock = 0x7FFFFFFF;

struct Block {
  bool moveable = false;
  std::unique_ptr<void*> cell;  // moveable blocks: holds `data`
  void* data = nullptr;         // null for a moveable block of size 0 (discarded)
  SIZE_T size = 0;
  SIZE_T capacity = 0;
  unsigned locks = 0;

  void setData(void* address) {
    data = address;
    if (cell) *cell = address;
  }
};

using BlockTable = std::unordered_map<std::uintptr_t, Block>;  // by handle

struct Heap {
  std::mutex mutex;
  BlockTable blocks;
};

Heap& heap() { return win32::processWide<Heap>(); }

std::uintptr_t key(HGLOBAL handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// GlobalAlloc and GlobalReAlloc are one failure point, the heap's allocations: counts the
// call, and answers the failure a test armed for it.
std::optional<substitute::Failure> injectedFailure() { return win32::failureOf(win32::Failable::GlobalAlloc); }

void* allocate(SIZE_T bytes, bool zero) {
  const SIZE_T size = bytes == 0 ? 1 : bytes;
  return zero ? std::calloc(size, 1) : std::malloc(size);
}

void zeroGrowth(const Block& block, SIZE_T oldSize, UINT flags) {
  if ((flags & GMEM_ZEROINIT) && block.size > oldSize) {
    std::memset(static_cast<char*>(block.data) + oldSize, 0, block.size - oldSize);
  }
}

// Gives a block a new size in its place; only possible within its allocation.
bool resizeInPlace(Block& block, SIZE_T bytes, UINT flags) {
  if (block.data == nullptr || bytes > block.capacity) return false;
  const SIZE_T oldSize = block.size;
  block.size = bytes;
  zeroGrowth(block, oldSize, flags);
  return true;
}

bool resizeByMoving(Block& block, SIZE_T bytes, UINT flags) {
  void* moved = std::realloc(block.data, bytes == 0 ? 1 : bytes);
  if (moved == nullptr) return false;
  const SIZE_T oldSize = block.data == nullptr ? 0 : block.size;
  block.setData(moved);
  block.size = block.capacity = bytes;
  zeroGrowth(block, oldSize, flags);
  return true;
}

HGLOBAL reallocMoveable(HGLOBAL handle, Block& block, SIZE_T bytes, UINT flags) {
  if (bytes == 0) {
    // Size 0 discards the contents; the handle stays valid.
    if (block.locks > 0) return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL(nullptr));
    std::free(block.data);
    block.setData(nullptr);
    block.size = block.capacity = 0;
    return handle;
  }
  // A locked block keeps its address unless the caller allows it to move.
  const bool mayMove = block.locks == 0 || (flags & GMEM_MOVEABLE);
  if (!(mayMove ? resizeByMoving(block, bytes, flags) : resizeInPlace(block, bytes, flags))) {
    return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL(nullptr));
  }
  return handle;
}

// A fixed block moves only when the caller allows it; its handle, the address, moves too.
HGLOBAL reallocFixed(BlockTable& blocks, BlockTable::iterator found, SIZE_T bytes, UINT flags) {
  Block& block = found->second;
  const bool resized =
      (flags & GMEM_MOVEABLE) ? resizeByMoving(block, bytes, flags) : resizeInPlace(block, bytes, flags);
  if (!resized) return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL(nullptr));
  if (key(block.data) != found->first) {
    BlockTable::node_type node = blocks.extract(found);
    node.key() = key(node.mapped().data);
    blocks.insert(std::move(node));
  }
  return static_cast<HGLOBAL>(block.data);
}

}  // namespace

namespace win32::seam {

std::size_t liveGlobalBlocks() {
  Heap& state = heap();
  std::lock_guard lock(state.mutex);
  return state.blocks.size();
}

}  // namespace win32::seam

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  return win32::guarded(HGLOBAL(nullptr), [&]() -> HGLOBAL {
    Heap& state = heap();
    std::lock_guard lock(state.mutex);
    if (const auto failure = injectedFailure()) return fail(static_cast<DWORD>(failure->error), HGLOBAL(nullptr));
    if (dwBytes > largestBlock) return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL(nullptr));

    Block block;
    block.moveable = (uFlags & GMEM_MOVEABLE) != 0;
    if (!block.moveable || dwBytes > 0) {
      block.data = allocate(dwBytes, uFlags & GMEM_ZEROINIT);
      if (block.data == nullptr) return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL(nullptr));
      block.size = block.capacity = dwBytes;
    }
    std::unique_ptr<void, void (*)(void*)> owned(block.data, std::free);
    if (block.moveable) block.cell = std::make_unique<void*>(block.data);
    const std::uintptr_t handle = block.moveable ? key(block.cell.get()) : key(block.data);
    state.blocks.emplace(handle, std::move(block));
    owned.release();
    return reinterpret_cast<HGLOBAL>(handle);
  });
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  return win32::guarded(HGLOBAL(nullptr), [&]() -> HGLOBAL {
    Heap& state = heap();
    std::lock_guard lock(state.mutex);
    const std::optional<substitute::Failure> failure = injectedFailure();
    const auto found = state.blocks.find(key(hMem));
    if (found == state.blocks.end()) return fail(ERROR_INVALID_HANDLE, HGLOBAL(nullptr));
    if (failure) return fail(static_cast<DWORD>(failure->error), HGLOBAL(nullptr));
    if (dwBytes > largestBlock) return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL(nullptr));
    return found->second.moveable ? reallocMoveable(hMem, found->second, dwBytes, uFlags)
                                  : reallocFixed(state.blocks, found, dwBytes, uFlags);
  });
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
  if (win32::failsNow(win32::Failable::GlobalLock)) return nullptr;
  Heap& state = heap();
  std::lock_guard lock(state.mutex);
  const auto found = state.blocks.find(key(hMem));
  if (found == state.blocks.end()) return fail(ERROR_INVALID_HANDLE, LPVOID(nullptr));
  Block& block = found->second;
  if (!block.moveable) return block.data;
  if (block.data == nullptr) return fail(ERROR_DISCARDED, LPVOID(nullptr));
  ++block.locks;
  return block.data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
  Heap& state = heap();
  std::lock_guard lock(state.mutex);
  const auto found = state.blocks.find(key(hMem));
  if (found == state.blocks.end()) return fail(ERROR_INVALID_HANDLE, FALSE);
  Block& block = found->second;
  if (block.locks == 0) return fail(ERROR_NOT_LOCKED, FALSE);
  // Zero with ERROR_SUCCESS means "now unlocked"; nonzero "still locked".
  if (--block.locks == 0) return fail(ERROR_SUCCESS, FALSE);
  return TRUE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
  if (hMem == nullptr) return nullptr;
  Heap& state = heap();
  std::lock_guard lock(state.mutex);
  const auto found = state.blocks.find(key(hMem));
  if (found == state.blocks.end()) return fail(ERROR_INVALID_HANDLE, hMem);
  std::free(found->second.data);
  state.blocks.erase(found);
  return nullptr;
}

// A moveable block's address, as GlobalLock gave it, stands for the block as well.
SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
  Heap& state = heap();
  std::lock_guard lock(state.mutex);
  const auto found = state.blocks.find(key(hMem));
  if (found != state.blocks.end()) return found->second.size;
  if (hMem != nullptr) {
    for (const auto& [handle, block] : state.blocks) {
      if (block.moveable && block.data == hMem) return block.size;
    }
  }
  return fail(ERROR_INVALID_HANDLE, SIZE_T(0));
}

}  // extern "C"
