// Working storage for a plug-in's own buffers: a GlobalAlloc block freed on scope exit.
#pragma once

#include <windows.h>

#include <cstddef>

class GlobalBuffer {
 public:
  explicit GlobalBuffer(size_t size, UINT flags = GMEM_FIXED | GMEM_ZEROINIT)
      : block_(GlobalAlloc(flags, size)) {}
  ~GlobalBuffer() {
    if (block_ != nullptr) GlobalFree(block_);
  }
  GlobalBuffer(const GlobalBuffer&) = delete;
  GlobalBuffer& operator=(const GlobalBuffer&) = delete;

  explicit operator bool() const { return block_ != nullptr; }
  char* chars() const { return static_cast<char*>(block_); }
  void* get() const { return block_; }

 private:
  HGLOBAL block_;
};
