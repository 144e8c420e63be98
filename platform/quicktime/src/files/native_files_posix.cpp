// Native files on Linux: file descriptors, paths with "/" from the root "/", the XDG
// configuration folder.
#include "files/native_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "library.h"

namespace qtimpl::native {

namespace {

FileError ErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case EISDIR: return FileError::NotFound;  // a folder, opened for writing, is no plain file either
    case ENOTDIR: return FileError::NotAFolder;
    case EACCES: return FileError::Denied;
    case EPERM: return FileError::NotPermitted;
    case EROFS: return FileError::ReadOnly;
    case EMFILE:
    case ENFILE: return FileError::TooManyOpen;
    case ENAMETOOLONG: return FileError::NameTooLong;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::Full;
    case EEXIST: return FileError::Exists;
    default: return FileError::Other;
  }
}

int FlagsOf(Access access) {
  switch (access) {
    case Access::Read: return O_RDONLY;
    case Access::Write: return O_WRONLY;
    case Access::ReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

}  // namespace

// Opened without waiting, which a pipe without a writer would; the file's own flags are
// put back once it is known to be a plain file.
PlainFile PlainFile::Open(const std::string& path, Access access, FileError& error) {
  const int flags = FlagsOf(access);
  PlainFile file;
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = ErrorOf(errno);
    return file;
  }
  file.handle_ = fd;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    file.close();
    error = FileError::NotFound;
  }
  return file;
}

PlainFile PlainFile::Create(const std::string& path, FileError& error) {
  PlainFile file;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = ErrorOf(errno);
    return file;
  }
  file.handle_ = fd;
  return file;
}

// Hidden, beside the file: "movie.mov" is written as ".movie.mov.Ab3xYz".
PlainFile PlainFile::CreateBeside(const std::string& path, std::string& made, FileError& error) {
  PlainFile file;
  const FolderAndName parts = SplitPath(path);
  std::string name = JoinPath(parts.folder, "." + parts.name + ".XXXXXX");
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = ErrorOf(errno);
    return file;
  }
  file.handle_ = fd;
  made = name;
  struct stat existing;
  mode_t mode = 0;
  if (stat(parts.path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  return file;
}

PlainFile::PlainFile(PlainFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

PlainFile& PlainFile::operator=(PlainFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

PlainFile::~PlainFile() { close(); }

void PlainFile::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

bool PlainFile::isOpen() const { return handle_ >= 0; }

std::optional<uint64_t> PlainFile::size() const {
  struct stat status;
  if (fstat(static_cast<int>(handle_), &status) != 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

size_t PlainFile::readAt(uint64_t offset, void* into, size_t count) const {
  auto* at = static_cast<char*>(into);
  size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(static_cast<int>(handle_), at + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool PlainFile::writeAt(uint64_t offset, const void* bytes, size_t count, FileError& error) {
  const auto* from = static_cast<const char*>(bytes);
  for (size_t done = 0; done < count;) {
    const ssize_t wrote =
        pwrite(static_cast<int>(handle_), from + done, count - done, static_cast<off_t>(offset + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = wrote < 0 ? ErrorOf(errno) : FileError::Full;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

bool PlainFile::resize(uint64_t size) { return ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)) == 0; }

size_t PlainFile::copyFrom(const PlainFile& from, uint64_t offset, size_t count, uint64_t at) {
  auto in = static_cast<loff_t>(offset);
  auto out = static_cast<loff_t>(at);
  size_t done = 0;
  while (done < count) {
    const ssize_t copied = copy_file_range(static_cast<int>(from.handle_), &in, static_cast<int>(handle_), &out,
                                           count - done, 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied <= 0) break;
    done += static_cast<size_t>(copied);
  }
  return done;
}

FolderAndName SplitPath(const std::string& path) {
  std::string normal = std::filesystem::absolute(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  const size_t slash = normal.rfind('/');
  std::string folder = slash == 0 ? "/" : normal.substr(0, slash);
  std::string name = normal.substr(slash + 1);
  return {std::move(normal), std::move(folder), std::move(name)};
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool IsEntryName(const std::string& name) { return name.find('/') == std::string::npos && name != ".." && name != "."; }

std::string PathOfUrlPath(const std::string& urlPath) { return urlPath; }

bool IsFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsPlainFileAt(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool EntryExists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string UserSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/') return config;
  const char* home = std::getenv("HOME");
  Check(home != nullptr && *home != '\0', fnfErr);
  return std::string(home) + "/.config";
}

void MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) break;
  }
}

bool MoveIntoPlace(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

bool RemoveFile(const std::string& path, FileError& error) {
  if (unlink(path.c_str()) == 0) return true;
  error = ErrorOf(errno);
  return false;
}

}  // namespace qtimpl::native
