#include "components/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  File(int fd, uint64_t size, std::string path) : fd_(fd), size_(size), path_(std::move(path)) {}
  ~File() override { close(fd_); }
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* into, size_t count) const override {
    if (!Within(offset, count, size_)) return false;
    auto* at = static_cast<char*>(into);
    while (count > 0) {
      const ssize_t got = pread(fd_, at, count, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += got;
      offset += static_cast<uint64_t>(got);
      count -= static_cast<size_t>(got);
    }
    return true;
  }
  std::string path() const override { return path_; }

 private:
  int fd_;
  uint64_t size_;
  std::string path_;
};

}  // namespace

std::shared_ptr<ByteSource> MemoryBytes(std::string bytes) { return std::make_shared<Memory>(std::move(bytes)); }

std::shared_ptr<ByteSource> OutsideBytes(const void* data, uint64_t size) {
  return std::make_shared<Outside>(data, size);
}

int OpenPlainFile(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    errno = ENOENT;
    return -1;
  }
  return fd;
}

std::shared_ptr<ByteSource> FileBytes(const std::string& path) {
  const int fd = OpenPlainFile(path, O_RDONLY);
  if (fd < 0) Fail(errno == ENOENT || errno == ENOTDIR ? fnfErr : errno == EACCES ? permErr : ioErr);
  struct stat status;
  if (fstat(fd, &status) != 0) {
    close(fd);
    Fail(ioErr);
  }
  try {
    return std::make_shared<File>(fd, static_cast<uint64_t>(status.st_size), path);
  } catch (...) {
    close(fd);
    throw;
  }
}

}  // namespace qtimpl
