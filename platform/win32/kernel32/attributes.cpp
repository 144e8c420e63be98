#include "kernel32/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "common/process_wide.h"

namespace {

// 100 ns intervals from 1601-01-01 to 1970-01-01.
constexpr long long secondsFrom1601To1970 = 11644473600LL;

FILETIME fileTime(const statx_timestamp& time) {
  const long long ticks = (time.tv_sec + secondsFrom1601To1970) * 10000000LL + time.tv_nsec / 100;
  const ULONGLONG value = ticks < 0 ? 0 : static_cast<ULONGLONG>(ticks);
  return {static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

constexpr char kDosAttributes[] = "user.DOSATTRIB";

// The last non-empty part of a native path.
std::string_view lastPart(std::string_view path) {
  const std::string_view::size_type end = path.find_last_not_of('/');
  if (end == std::string_view::npos) return {};
  const std::string_view::size_type slash = path.rfind('/', end);
  const std::string_view::size_type begin = slash == std::string_view::npos ? 0 : slash + 1;
  return path.substr(begin, end + 1 - begin);
}

// A leading dot hides an entry; "." and ".." name no entry of their own.
bool hiddenByName(const char* name) { return name[0] == '.' && name[1] != '\0' && (name[1] != '.' || name[2] != '\0'); }

// A look-up of `name` inside a folder, not following a link; "" looks up the folder itself
// without the path walk a "." would take.
int lookupFlags(const char* name) { return AT_SYMLINK_NOFOLLOW | (name[0] == '\0' ? AT_EMPTY_PATH : 0); }

// The devices whose file systems answered that they keep no user attributes: entries there
// are not asked again, which spares a system call per entry.
class DevicesWithoutUserAttributes {
 public:
  bool contains(dev_t device) {
    if (!any_.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(mutex_);
    return std::find(devices_.begin(), devices_.end(), device) != devices_.end();
  }
  void add(dev_t device) {
    std::lock_guard lock(mutex_);
    if (std::find(devices_.begin(), devices_.end(), device) == devices_.end()) devices_.push_back(device);
    any_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> any_{false};
  std::mutex mutex_;
  std::vector<dev_t> devices_;
};

DevicesWithoutUserAttributes& devicesWithoutUserAttributes() {
  return win32::processWide<DevicesWithoutUserAttributes>();
}

// Reads an extended attribute of `relative` inside the open folder `folder` (named
// `folderPath`; empty for AT_FDCWD; `relative` "" for the folder itself) without following
// a link. Linux 6.13 and later do that relative to the folder (getxattrat), which spares a
// look-up of the whole path; older kernels take the full path.
ssize_t readAttribute(int folder, const std::string& folderPath, const char* relative, const char* attribute,
                      char* value, size_t size) {
  struct XattrArgs {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
  };
  constexpr long kGetXattrAt = 464;  // the same number on every architecture
  static std::atomic<bool> relativeReads{true};
  if (relativeReads.load(std::memory_order_relaxed)) {
    XattrArgs args{reinterpret_cast<uintptr_t>(value), static_cast<uint32_t>(size), 0};
    const long length =
        syscall(kGetXattrAt, folder, relative, lookupFlags(relative), attribute, &args, sizeof args);
    if (length >= 0 || errno != ENOSYS) return length;
    relativeReads.store(false, std::memory_order_relaxed);
  }
  if (folderPath.empty()) return lgetxattr(relative, attribute, value, size);
  const std::string path = folderPath.back() == '/' ? folderPath + relative : folderPath + '/' + relative;
  return lgetxattr(path.c_str(), attribute, value, size);
}

// Samba keeps the DOS attributes of a file in "user.DOSATTRIB"; its text form is "0x" and
// the attribute bits in hexadecimal.
bool hiddenByDosAttributes(int folder, const std::string& folderPath, const char* relative, dev_t device) {
  DevicesWithoutUserAttributes& unsupported = devicesWithoutUserAttributes();
  if (unsupported.contains(device)) return false;
  char value[32];
  const ssize_t length = readAttribute(folder, folderPath, relative, kDosAttributes, value, sizeof value - 1);
  if (length < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) unsupported.add(device);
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

// The entry `name` inside the open folder `folder`; `dotted` when its own name starts with a
// dot that hides it.
int describe(int folder, const std::string& folderPath, const char* name, bool dotted, win32::EntryInfo& entry) {
  struct statx status;
  if (statx(folder, name, lookupFlags(name), STATX_BASIC_STATS | STATX_BTIME, &status) != 0) return errno;
  const bool link = S_ISLNK(status.stx_mode);
  const bool isDirectory = S_ISDIR(status.stx_mode);

  DWORD attributes = 0;
  if (link) {
    attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (isFolder(folder, name)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    if (isDirectory) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(status.stx_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    attributes |= inodeFlagAttributes(status);
  }
  const dev_t device = makedev(status.stx_dev_major, status.stx_dev_minor);
  if (dotted || hiddenByDosAttributes(folder, folderPath, name, device)) {
    attributes |= FILE_ATTRIBUTE_HIDDEN;
  }
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;

  entry.attributes = attributes;
  entry.creationTime = fileTime((status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime);
  entry.lastAccessTime = fileTime(status.stx_atime);
  entry.lastWriteTime = fileTime(status.stx_mtime);
  entry.size = S_ISREG(status.stx_mode) ? status.stx_size : 0;
  entry.reparseTag = link ? IO_REPARSE_TAG_SYMLINK : 0;
  return 0;
}

}  // namespace

namespace win32 {

int describeEntry(const std::string& path, EntryInfo& entry) {
  if (path.empty()) return ENOENT;
  return describe(AT_FDCWD, std::string(), path.c_str(), hiddenByName(std::string(lastPart(path)).c_str()), entry);
}

int describeEntryAt(int folder, const std::string& folderPath, const char* name, EntryInfo& entry) {
  return describe(folder, folderPath, name, hiddenByName(name), entry);
}

void markHidden(int file) {
  constexpr char kHiddenAndArchive[] = "0x22";
  fsetxattr(file, kDosAttributes, kHiddenAndArchive, sizeof kHiddenAndArchive - 1, 0);
}

}  // namespace win32
