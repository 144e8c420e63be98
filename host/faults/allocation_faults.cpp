#include "allocation_faults.h"

#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

namespace kzv::faults {

namespace {

// Plain words: the host and plug-ins run on one thread, and these must work before any
// constructor and after every destructor of the process.
int gWindowDepth = 0;
unsigned gCounted = 0;
unsigned gFailAt = 0;
bool gPersistent = false;
bool gFailed = false;

// Counts an allocation in an open window; true when it must fail.
bool mustFail() {
  if (gWindowDepth <= 0) return false;
  ++gCounted;
  // Armed with 3, the first two counted allocations pass, the third fails, and the fourth passes
  // again unless the failure is persistent. An `n` of 0 still counts, which lets a sweep learn how
  // many allocations there are to fail.
  if (gFailAt == 0 || gCounted < gFailAt) return false;
  if (gCounted > gFailAt && !gPersistent) return false;
  gFailed = true;
  return true;
}

void* allocate(std::size_t size) {
  if (mustFail()) return nullptr;
  // malloc may answer null for 0 bytes, which would be taken for a failure, so at least one byte
  // is requested.
  return std::malloc(size != 0 ? size : 1);
}

// Windows' C library has no aligned_alloc: its aligned blocks come from _aligned_malloc
// and go back through _aligned_free.
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  if (mustFail()) return nullptr;
  const std::size_t align = static_cast<std::size_t>(alignment);
#ifdef _WIN32
  return _aligned_malloc(size != 0 ? size : 1, align);
#else
  return std::aligned_alloc(align, (size + align - 1) / align * align);
#endif
}

void freeAligned(void* p) {
#ifdef _WIN32
  _aligned_free(p);
#else
  std::free(p);
#endif
}

}  // namespace

void* allocateZeroed(std::size_t size) noexcept {
  if (mustFail()) return nullptr;
  return std::calloc(1, size != 0 ? size : 1);
}

// Leaves the window depth alone, so it may also be called while a window is open.
void failAllocation(unsigned n, bool persistent) {
  gFailAt = n;
  gPersistent = persistent;
  gCounted = 0;
  gFailed = false;
}

unsigned countedAllocations() { return gCounted; }
bool allocationFailed() { return gFailed; }

// A depth and not a flag, so that closing an inner window leaves the outer one open.
FaultWindow::FaultWindow() { ++gWindowDepth; }
FaultWindow::~FaultWindow() { --gWindowDepth; }

// Saves the depth and puts it back: 2 becomes 0 and then 2 again. A window opened meanwhile counts
// from 0 and must close before this object ends.
SuspendFaults::SuspendFaults() : saved_(gWindowDepth) { gWindowDepth = 0; }
SuspendFaults::~SuspendFaults() { gWindowDepth = saved_; }

}  // namespace kzv::faults

using kzv::faults::allocate;
using kzv::faults::allocateAligned;
using kzv::faults::freeAligned;

void* operator new(std::size_t size) {
  void* p = allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  void* p = allocateAligned(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateAligned(size, alignment);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { freeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { freeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { freeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { freeAligned(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { freeAligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { freeAligned(p); }
