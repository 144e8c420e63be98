// Share modes between the open file handles of this process, enforced as Windows does.
#pragma once

#include <sys/types.h>

#include <optional>

#include <windows.h>

namespace win32 {

struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator<(const FileIdentity& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};

// One open's claim on a file: its access and share mode, held until the lease goes. A lease
// of id 0 claims nothing.
class ShareLease {
 public:
  ShareLease(FileIdentity file, unsigned long id) : file_(file), id_(id) {}
  ShareLease(ShareLease&& other) noexcept : file_(other.file_), id_(other.id_) { other.id_ = 0; }
  ShareLease& operator=(ShareLease&&) = delete;
  ~ShareLease();

 private:
  FileIdentity file_;
  unsigned long id_;
};

// Registers an open of `file`; nothing when it conflicts with an open already there: the
// new access is refused by an existing share mode, or an existing access by the new one.
std::optional<ShareLease> acquireShare(FileIdentity file, DWORD access, DWORD shareMode);

}  // namespace win32
