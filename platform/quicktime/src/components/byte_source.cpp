#include "components/byte_source.h"

#include <cstring>

#include "files/native_files.h"
#include "library.h"

namespace qtimpl {

namespace {

bool Within(uint64_t offset, size_t count, uint64_t size) { return offset <= size && count <= size - offset; }

class Memory : public ByteSource {
 public:
  explicit Memory(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, void* into, size_t count) const override {
    if (!Within(offset, count, bytes_.size())) return false;
    std::memcpy(into, bytes_.data() + offset, count);
    return true;
  }

 private:
  std::string bytes_;
};

class Outside : public ByteSource {
 public:
  Outside(const void* data, uint64_t size) : data_(static_cast<const char*>(data)), size_(size) {}
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* into, size_t count) const override {
    if (!Within(offset, count, size_)) return false;
    std::memcpy(into, data_ + offset, count);
    return true;
  }

 private:
  const char* data_;
  uint64_t size_;
};

class File : public ByteSource {
 public:
  File(native::PlainFile file, uint64_t size, std::string path)
      : file_(std::move(file)), size_(size), path_(std::move(path)) {}
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* into, size_t count) const override {
    return Within(offset, count, size_) && file_.readAt(offset, into, count) == count;
  }
  std::string path() const override { return path_; }
  const native::PlainFile* file() const override { return &file_; }

 private:
  native::PlainFile file_;
  uint64_t size_;
  std::string path_;
};

}  // namespace

std::shared_ptr<ByteSource> MemoryBytes(std::string bytes) { return std::make_shared<Memory>(std::move(bytes)); }

std::shared_ptr<ByteSource> OutsideBytes(const void* data, uint64_t size) {
  return std::make_shared<Outside>(data, size);
}

std::shared_ptr<ByteSource> FileBytes(const std::string& path) {
  native::FileError error = native::FileError::Other;
  native::PlainFile file = native::PlainFile::Open(path, native::Access::Read, error);
  if (!file.isOpen()) {
    const bool missing = error == native::FileError::NotFound || error == native::FileError::NotAFolder;
    Fail(missing ? fnfErr : error == native::FileError::Denied ? permErr : ioErr);
  }
  const std::optional<uint64_t> size = file.size();
  Check(size.has_value(), ioErr);
  return std::make_shared<File>(std::move(file), *size, path);
}

}  // namespace qtimpl
