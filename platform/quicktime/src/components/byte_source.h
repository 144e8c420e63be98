// The bytes a movie or a media is read from: a file, a copy the library keeps, or bytes
// of the program's own that it promised to keep alive (the 'ptr ' data handler).
#pragma once

#include <qt/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace qtimpl {

namespace native {
class PlainFile;
}

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t size() const = 0;
  // Exactly `count` bytes at `offset`; false when they are not all there.
  virtual bool read(uint64_t offset, void* into, size_t count) const = 0;
  // The file behind the bytes, empty for bytes in memory.
  virtual std::string path() const { return std::string(); }
  // The open file behind the bytes, to copy them from without reading them here; null for
  // bytes in memory.
  virtual const native::PlainFile* file() const { return nullptr; }
};

std::shared_ptr<ByteSource> MemoryBytes(std::string bytes);
std::shared_ptr<ByteSource> OutsideBytes(const void* data, uint64_t size);
// A plain file opened for reading; fails with fnfErr (or another file error) when it
// cannot be. A pipe or a device is no file here (fnfErr).
std::shared_ptr<ByteSource> FileBytes(const std::string& path);

}  // namespace qtimpl
