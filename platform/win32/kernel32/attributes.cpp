#include "kernel32/attributes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "kernel32/unique_fd.h"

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

// Samba keeps the DOS attributes of a file in "user.DOSATTRIB"; its text form is "0x" and
// the attribute bits in hexadecimal.
bool hiddenByDosAttributes(const std::string& path) {
  char value[32];
  const ssize_t length = lgetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
  if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return false;
  value[length] = '\0';
  return (std::strtoul(value + 2, nullptr, 16) & FILE_ATTRIBUTE_HIDDEN) != 0;
}

DWORD inodeFlagAttributes(const std::string& path) {
  const win32::UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  int flags = 0;
  if (!file || ioctl(file.get(), FS_IOC_GETFLAGS, &flags) != 0) return 0;
  DWORD attributes = 0;
  if (flags & FS_COMPR_FL) attributes |= FILE_ATTRIBUTE_COMPRESSED;
  if (flags & FS_ENCRYPT_FL) attributes |= FILE_ATTRIBUTE_ENCRYPTED;
  return attributes;
}

bool isFolder(const std::string& path) {
  struct stat target;
  return stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

}  // namespace

namespace win32 {

int describeEntry(const std::string& path, const std::string& name, EntryInfo& entry) {
  struct statx status;
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
    return errno;
  }
  const bool link = S_ISLNK(status.stx_mode);
  const bool folder = S_ISDIR(status.stx_mode);

  DWORD attributes = 0;
  if (link) {
    attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (isFolder(path)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    if (folder) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(status.stx_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (folder || S_ISREG(status.stx_mode)) attributes |= inodeFlagAttributes(path);
  }
  if (hiddenByName(name) || hiddenByDosAttributes(path)) attributes |= FILE_ATTRIBUTE_HIDDEN;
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
