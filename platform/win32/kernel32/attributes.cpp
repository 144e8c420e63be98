#include "kernel32/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>


namespace {

// 100 ns intervals from 1601-01-01 to 1970-01-01.
constexpr long long secondsFrom1601To1970 = 11644473600LL;

FILETIME fileTime(const statx_timestamp& time) {
  const long long ticks = (time.tv_sec + secondsFrom1601To1970) * 10000000LL + time.tv_nsec / 100;
  const ULONGLONG value = ticks < 0 ? 0 : static_cast<ULONGLONG>(ticks);
  return {static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

bool hiddenByName(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name != "..";
}

// Reads an extended attribute of `relative` inside the open folder `folder` without
// following a link. Linux 6.13 and later do that relative to the folder (getxattrat),
// which spares a look-up of the whole path; older kernels take the full path.
ssize_t readAttribute(int folder, const char* relative, const char* path, const char* attribute, char* value,
                      size_t size) {
  struct XattrArgs {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
  };
  constexpr long kGetXattrAt = 464;  // the same number on every architecture
  static bool relativeReads = true;
  if (relativeReads) {
    XattrArgs args{reinterpret_cast<uintptr_t>(value), static_cast<uint32_t>(size), 0};
    const long length = syscall(kGetXattrAt, folder, relative, AT_SYMLINK_NOFOLLOW, attribute, &args, sizeof args);
    if (length >= 0 || errno != ENOSYS) return length;
    relativeReads = false;
  }
  return lgetxattr(path, attribute, value, size);
}

// Samba keeps the DOS attributes of a file in "user.DOSATTRIB"; its text form is "0x" and
// the attribute bits in hexadecimal.
bool hiddenByDosAttributes(int folder, const std::string& relative, const std::string& path) {
  char value[32];
  const ssize_t length =
      readAttribute(folder, relative.c_str(), path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
  if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return false;
  value[length] = '\0';
  return (std::strtoul(value + 2, nullptr, 16) & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// The compressed and encrypted bits, as statx reports the inode flags (no need to open
// the file).
DWORD inodeFlagAttributes(const struct statx& status) {
  const auto known = status.stx_attributes_mask & status.stx_attributes;
  DWORD attributes = 0;
  if (known & STATX_ATTR_COMPRESSED) attributes |= FILE_ATTRIBUTE_COMPRESSED;
  if (known & STATX_ATTR_ENCRYPTED) attributes |= FILE_ATTRIBUTE_ENCRYPTED;
  return attributes;
}

bool isFolder(int folder, const char* name) {
  struct stat target;
  return fstatat(folder, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

}  // namespace

namespace win32 {

int describeEntry(const std::string& path, const std::string& name, EntryInfo& entry) {
  return describeEntryAt(AT_FDCWD, path, path, name, entry);
}

int describeEntryAt(int folder, const std::string& relative, const std::string& path, const std::string& name,
                    EntryInfo& entry) {
  struct statx status;
  if (statx(folder, relative.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
    return errno;
  }
  const bool link = S_ISLNK(status.stx_mode);
  const bool isDirectory = S_ISDIR(status.stx_mode);

  DWORD attributes = 0;
  if (link) {
    attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (isFolder(folder, relative.c_str())) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    if (isDirectory) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(status.stx_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    attributes |= inodeFlagAttributes(status);
  }
  if (hiddenByName(name) || hiddenByDosAttributes(folder, relative, path)) attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;

  entry.name = name;
  entry.attributes = attributes;
  entry.creationTime = fileTime((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime);
  entry.lastAccessTime = fileTime(status.stx_atime);
  entry.lastWriteTime = fileTime(status.stx_mtime);
  entry.size = S_ISREG(status.stx_mode) ? status.stx_size : 0;
  entry.reparseTag = link ? IO_REPARSE_TAG_SYMLINK : 0;
  return 0;
}

}  // namespace win32
