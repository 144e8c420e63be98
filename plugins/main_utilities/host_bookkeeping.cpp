// Views into the host's own bookkeeping, and plain callbacks for system calls.
#include <cstring>

#include "main_utilities.h"

namespace {

// Where the host keeps the reference count, by host version. Objects: byte 0 below 5.0,
// byte 16 from 5.0, byte 12 from 5.4. Strings: byte 0 below 5.0, byte 16 from 5.0 on (a
// string's byte 12 is its length).
uint32_t ObjectCountOffset() {
  const double version = HostVersion();
  if (version < 5.0) return 0;
  return version < 5.4 ? 16 : 12;
}

uint32_t StringCountOffset() { return HostVersion() < 5.0 ? 0 : 16; }

// The count less the reference of the caller that asks.
int32_t CountAt(const void* record, uint32_t offset) {
  if (record == nullptr) return 0;
  int32_t count;
  std::memcpy(&count, static_cast<const char*>(record) + offset, sizeof count);
  return count - 1;
}

template <typename Handle>
int32_t AddressOf(Handle handle) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(handle));
}

// Callbacks of the (refcon, buffer, count) kind: the first two report every byte as
// written, the last that nothing was read.
int32_t AllWrittenForErrors(int32_t, int32_t, int32_t count) { return count; }
int32_t AllWrittenForOutput(int32_t, int32_t, int32_t count) { return count; }
int32_t NothingRead(int32_t, int32_t, int32_t) { return 0; }

template <typename Function>
int32_t FunctionAddress(Function* function) {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(function));
}

}  // namespace

int32_t ReturnErrPtr() { return FunctionAddress(AllWrittenForErrors); }
int32_t ReturnOutPtr() { return FunctionAddress(AllWrittenForOutput); }
int32_t ReturnInPtr() { return FunctionAddress(NothingRead); }

int32_t GetObjectMemoryAddress(REALobject object) { return AddressOf(object); }
int32_t GetStringMemoryAddress(REALstring s) { return AddressOf(s); }
int32_t GetObjectLockCount(REALobject object) { return CountAt(object, ObjectCountOffset()); }
int32_t GetStringLockCount(REALstring s) { return CountAt(s, StringCountOffset()); }
