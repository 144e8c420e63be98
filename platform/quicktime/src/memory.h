// The memory manager as the rest of the library uses it.
#pragma once

#include <qt/types.h>

#include <string>

#include "library.h"

namespace qtimpl {

struct HandleBytes {
  char* data;
  Size size;
  std::string copy() const { return std::string(data, static_cast<size_t>(size)); }
};

// A new handle holding a copy of the bytes.
Handle NewHandleWith(const void* bytes, Size size);
inline Handle NewHandleWith(const std::string& bytes) {
  return NewHandleWith(bytes.data(), static_cast<Size>(bytes.size()));
}
bool IsLiveHandle(Handle handle);
// The bytes of a live handle; fails with nilHandleErr or memWZErr otherwise.
HandleBytes BytesOf(Handle handle);
void SetHandleBytes(Handle handle, const void* bytes, Size size);
inline void SetHandleBytes(Handle handle, const std::string& bytes) {
  SetHandleBytes(handle, bytes.data(), static_cast<Size>(bytes.size()));
}
void AppendToHandle(Handle handle, const void* bytes, Size size);

// A handle the library made and disposes of unless it is handed on.
class OwnedHandle {
 public:
  explicit OwnedHandle(Handle handle = nullptr) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ != nullptr) DisposeHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  Handle get() const { return handle_; }
  void reset(Handle handle) {
    if (handle_ != nullptr) DisposeHandle(handle_);
    handle_ = handle;
  }
  Handle release() {
    Handle handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  Handle handle_;
};

}  // namespace qtimpl
