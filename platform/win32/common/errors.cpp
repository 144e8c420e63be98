/*
 * Keeps the last error of each thread and translates errno values to Windows error codes through a
 * table.
 */
#include "common/errors.h"

#include <cerrno>

namespace {

// One value per thread, so a failure on one thread does not overwrite what another is about to
// read.
thread_local DWORD lastError = ERROR_SUCCESS;

struct ErrnoMapping {
  int error;
  DWORD windowsError;
};

// Several errno values share one Windows error, such as EACCES, EPERM and EISDIR, so the
// translation cannot be reversed.
constexpr ErrnoMapping errnoMappings[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EROFS, ERROR_WRITE_PROTECT},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EEXIST, ERROR_FILE_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EBUSY, ERROR_BUSY},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EFAULT, ERROR_NOACCESS},
    {EOPNOTSUPP, ERROR_NOT_SUPPORTED},
    {EPIPE, ERROR_NO_DATA},  // a write to a pipe whose reader has gone
};

}  // namespace

namespace win32 {

// The leading :: reaches the variable; inside win32 the plain name means this function.
DWORD lastError() { return ::lastError; }
void setLastError(DWORD error) { ::lastError = error; }

DWORD errorFromErrno(int error) {
  for (const ErrnoMapping& mapping : errnoMappings) {
    if (mapping.error == error) return mapping.windowsError;
  }
  // Any errno value without an entry becomes this general error, so an unknown failure is not
  // reported as success.
  return ERROR_GEN_FAILURE;
}

}  // namespace win32

