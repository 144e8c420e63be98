// File handles over Linux file descriptors, with Windows dispositions, share modes and
// 64-bit positions.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/handles.h"
#include "common/paths.h"
#include "common/unique_fd.h"
#include "kernel32/attributes.h"
#include "kernel32/file_objects.h"
#include "kernel32/pipe_writes.h"
#include "kernel32/share_modes.h"

namespace {

using win32::fail;

// The object behind a file handle. Calls hold it through a shared_ptr while they work, so the
// descriptor outlives any call still using it.
class OpenFile : public win32::HandleObject {
 public:
  static constexpr win32::HandleKind kind = win32::HandleKind::File;

  // `stream_` is worked out from `fd_`, not from the moved-from parameter, so `fd_` must stay
  // declared before `stream_`.
  OpenFile(win32::UniqueFd fd, DWORD access, win32::ShareLease lease)
      : HandleObject(kind), fd_(std::move(fd)), access_(access), stream_(isStream(fd_.get())),
        lease_(std::move(lease)) {}

  int fd() const { return fd_.get(); }
  bool canRead() const { return (access_ & GENERIC_READ) != 0; }
  bool canWrite() const { return (access_ & GENERIC_WRITE) != 0; }
  // A pipe, terminal or socket: a read answers what has arrived instead of waiting until
  // the whole count is there.
  bool stream() const { return stream_; }

 private:
  // If fstat fails the answer is false, and the descriptor is handled like a regular file.
  static bool isStream(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode) || S_ISSOCK(status.st_mode));
  }

  win32::UniqueFd fd_;
  DWORD access_;
  bool stream_;
  win32::ShareLease lease_;  // released after the descriptor is closed
};

// Access with neither generic bit still opens read-only, since Linux needs some mode; canRead then
// refuses ReadFile. O_NOCTTY keeps an opened terminal from becoming the process's controlling
// terminal.
int openFlags(DWORD access) {
  const bool read = access & GENERIC_READ;
  const bool write = access & GENERIC_WRITE;
  return (write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
}

// `existed` decides three things in createFile: the read-only check, the truncation and the
// ERROR_ALREADY_EXISTS report.
struct Opened {
  win32::UniqueFd fd;
  bool existed = false;
};

// Opens or creates the file as the disposition says, without truncating it yet: an open
// refused for sharing must leave the file as it is.
std::optional<Opened> openForDisposition(const std::string& path, DWORD access, DWORD disposition,
                                         mode_t mode, int& error) {
  const int flags = openFlags(access);
  const bool mayCreate = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  const bool mayOpen = disposition != CREATE_NEW;
  for (;;) {
    if (mayCreate) {
      // O_EXCL makes the creation and the test for an existing file one atomic step, which is what
      // makes `existed` reliable. For OPEN_ALWAYS on an existing file this attempt fails with
      // EEXIST and the plain open below returns it with `existed` true.
      const int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
      if (fd >= 0) return Opened{win32::UniqueFd(fd), false};
      // CREATE_NEW stops here with EEXIST; the other creating dispositions go on to open what is
      // there.
      if (errno != EEXIST || !mayOpen) break;
    }
    // OPEN_EXISTING and TRUNCATE_EXISTING start here, as they may not create.
    const int fd = open(path.c_str(), flags);
    if (fd >= 0) return Opened{win32::UniqueFd(fd), true};
    // Removed between the two attempts: try creating it again.
    if (errno != ENOENT || !mayCreate) break;
  }
  error = errno;
  return std::nullopt;
}

HANDLE createFile(const std::string& path, DWORD access, DWORD shareMode, DWORD disposition, DWORD attributes) {
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) {
    return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  if (path.empty()) return fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);

  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int error = 0;
  std::optional<Opened> opened = openForDisposition(path, access, disposition, mode, error);
  if (!opened) {
    const DWORD windowsError = error == EEXIST ? ERROR_FILE_EXISTS : win32::lookupError(error, path);
    return fail(windowsError, INVALID_HANDLE_VALUE);
  }

  struct stat status;
  if (fstat(opened->fd.get(), &status) != 0) return win32::failWithErrno(errno, INVALID_HANDLE_VALUE);
  // Windows opens no folder as a file, and no read-only file for writing, whoever asks.
  if (S_ISDIR(status.st_mode)) return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  if (opened->existed && (access & GENERIC_WRITE) && !(status.st_mode & S_IWUSR)) {
    return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  }

  std::optional<win32::ShareLease> lease = win32::acquireShare({status.st_dev, status.st_ino}, access, shareMode);
  if (!lease) return fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);

  const bool truncate = opened->existed && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING);
  if (truncate && ftruncate(opened->fd.get(), 0) != 0) return win32::failWithErrno(errno, INVALID_HANDLE_VALUE);
  // A file made here takes the hidden attribute it is made with.
  if (!opened->existed && (attributes & FILE_ATTRIBUTE_HIDDEN)) win32::markHidden(opened->fd.get());

  HANDLE handle = win32::addHandle(std::make_shared<OpenFile>(std::move(opened->fd), access, std::move(*lease)));
  const bool reportExisting = opened->existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// The file position, or -1 with the last error set.
long long currentPosition(int fd) {
  // Seeking by 0 from the current place reports the position without moving it. A pipe has no
  // position, so the call fails there.
  const off_t position = lseek(fd, 0, SEEK_CUR);
  return position < 0 ? win32::failWithErrno(errno, -1LL) : position;
}

// Like currentPosition, returns -1 with the last error set; a real size is not negative, so
// callers need only test the sign.
long long fileSize(int fd) {
  struct stat status;
  return fstat(fd, &status) != 0 ? win32::failWithErrno(errno, -1LL) : status.st_size;
}

}  // namespace

namespace win32::kernel32 {

// Builds the lease directly instead of calling acquireShare, so no sharing conflict can refuse the
// object.
std::shared_ptr<HandleObject> fileOverDescriptor(UniqueFd fd, DWORD access) {
  return std::make_shared<OpenFile>(std::move(fd), access, ShareLease({0, 0}, 0));
}

}  // namespace win32::kernel32

extern "C" {

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  return win32::guarded(INVALID_HANDLE_VALUE, [&] {
    if (lpFileName == nullptr) return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    if (win32::failsNow(win32::Failable::CreateFileA)) return INVALID_HANDLE_VALUE;
    return createFile(win32::nativePath(lpFileName), dwDesiredAccess, dwShareMode, dwCreationDisposition,
                      dwFlagsAndAttributes);
  });
}

HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  return win32::guarded(INVALID_HANDLE_VALUE, [&] {
    if (lpFileName == nullptr) return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    if (win32::failsNow(win32::Failable::CreateFileW)) return INVALID_HANDLE_VALUE;
    const std::optional<std::string> path = win32::utf8FromUtf16(lpFileName);
    if (!path) return fail(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);
    return createFile(win32::nativePath(*path), dwDesiredAccess, dwShareMode, dwCreationDisposition,
                      dwFlagsAndAttributes);
  });
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
  const std::shared_ptr<OpenFile> file = win32::handleObject<OpenFile>(hFile);
  if (!file) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (lpOverlapped != nullptr) return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!file->canRead()) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (lpBuffer == nullptr && nNumberOfBytesToRead > 0) return fail(ERROR_NOACCESS, FALSE);
  if (win32::failsNow(win32::Failable::ReadFile)) return FALSE;

  auto* buffer = static_cast<unsigned char*>(lpBuffer);
  DWORD done = 0;
  while (done < nNumberOfBytesToRead) {
    const ssize_t count = read(file->fd(), buffer + done, nNumberOfBytesToRead - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
      return win32::failWithErrno(errno, FALSE);
    }
    if (count == 0) break;  // end of file: success with fewer bytes
    done += static_cast<DWORD>(count);
    if (file->stream()) break;
  }
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = done;
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
  const std::shared_ptr<OpenFile> file = win32::handleObject<OpenFile>(hFile);
  if (!file) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (lpOverlapped != nullptr) return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!file->canWrite()) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (lpBuffer == nullptr && nNumberOfBytesToWrite > 0) return fail(ERROR_NOACCESS, FALSE);
  // A write a test cut short writes part of what it is given and reports success with that
  // count, as a disk that fills part-way does.
  const std::optional<substitute::Failure> failure = win32::failureOf(win32::Failable::WriteFile);
  if (failure && !failure->variant) return fail(static_cast<DWORD>(failure->error), FALSE);

  const auto* buffer = static_cast<const unsigned char*>(lpBuffer);
  const DWORD total = failure ? failure->partOf(nNumberOfBytesToWrite) : nNumberOfBytesToWrite;
  DWORD done = 0;
  while (done < total) {
    const ssize_t count = file->stream()
                              ? win32::kernel32::writeWithoutPipeSignal(file->fd(), buffer + done, total - done)
                              : write(file->fd(), buffer + done, total - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
      return win32::failWithErrno(errno, FALSE);
    }
    done += static_cast<DWORD>(count);
  }
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = done;
  return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  const std::shared_ptr<OpenFile> file = win32::handleObject<OpenFile>(hFile);
  if (!file) return fail(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
  if (win32::failsNow(win32::Failable::SetFilePointer)) return INVALID_SET_FILE_POINTER;

  // Without the high part the distance is a signed 32-bit value.
  const long long distance =
      lpDistanceToMoveHigh == nullptr
          ? static_cast<long long>(lDistanceToMove)
          : static_cast<long long>((static_cast<unsigned long long>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                   static_cast<DWORD>(lDistanceToMove));
  long long base = 0;
  switch (dwMoveMethod) {
    case FILE_BEGIN:
      break;
    case FILE_CURRENT:
      base = currentPosition(file->fd());
      break;
    case FILE_END:
      base = fileSize(file->fd());
      break;
    default:
      return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  if (base < 0) return INVALID_SET_FILE_POINTER;

  long long target = 0;
  if (__builtin_add_overflow(base, distance, &target)) return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  if (target < 0) return fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER);
  if (lpDistanceToMoveHigh == nullptr && target > 0xFFFFFFFFLL) {
    return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  }
  if (lseek(file->fd(), target, SEEK_SET) < 0) return win32::failWithErrno(errno, INVALID_SET_FILE_POINTER);

  if (lpDistanceToMoveHigh != nullptr) *lpDistanceToMoveHigh = static_cast<LONG>(target >> 32);
  return win32::succeedWithLow(target);
}

// Closes every kind of handle except find searches, which only FindClose ends.
// A close made to fail still closes the handle, as a close whose final flush failed does.
BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (!win32::closeHandle(hObject, {win32::HandleKind::File})) return fail(ERROR_INVALID_HANDLE, FALSE);
  return win32::failsNow(win32::Failable::CloseHandle) ? FALSE : TRUE;
}

BOOL WINAPI SetEndOfFile(HANDLE hFile) {
  const std::shared_ptr<OpenFile> file = win32::handleObject<OpenFile>(hFile);
  if (!file) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!file->canWrite()) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (win32::failsNow(win32::Failable::SetEndOfFile)) return FALSE;
  const long long position = currentPosition(file->fd());
  if (position < 0) return FALSE;
  if (ftruncate(file->fd(), position) != 0) return win32::failWithErrno(errno, FALSE);
  return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  const std::shared_ptr<OpenFile> file = win32::handleObject<OpenFile>(hFile);
  if (!file) return fail(ERROR_INVALID_HANDLE, INVALID_FILE_SIZE);
  if (win32::failsNow(win32::Failable::GetFileSize)) return INVALID_FILE_SIZE;
  const long long size = fileSize(file->fd());
  if (size < 0) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  return win32::succeedWithLow(size);
}

}  // extern "C"
