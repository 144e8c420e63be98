// Queries on a file by path.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/paths.h"
#include "kernel32/attributes.h"

extern "C" {

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  return win32::guarded(INVALID_FILE_ATTRIBUTES, [&] {
    if (lpFileName == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, INVALID_FILE_ATTRIBUTES);
    if (win32::failsNow(win32::Failable::GetFileAttributesA)) return INVALID_FILE_ATTRIBUTES;
    const std::string path = win32::nativePath(lpFileName);
    if (path.empty()) return win32::fail(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
    win32::EntryInfo entry;
    if (const int error = win32::describeEntry(path, entry)) {
      return win32::fail(win32::lookupError(error, path), INVALID_FILE_ATTRIBUTES);
    }
    return entry.attributes;
  });
}

// An uncompressed file's length, as Windows counts every file not compressed or marked
// sparse (Linux marks none); a compressed file's space on disk in allocated blocks.
DWORD WINAPI GetCompressedFileSizeA(LPCSTR lpFileName, LPDWORD lpFileSizeHigh) {
  return win32::guarded(INVALID_FILE_SIZE, [&] {
    if (lpFileName == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, INVALID_FILE_SIZE);
    if (win32::failsNow(win32::Failable::GetCompressedFileSizeA)) return INVALID_FILE_SIZE;
    const std::string path = win32::nativePath(lpFileName);
    struct statx status;
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_SIZE | STATX_BLOCKS, &status) != 0) {
      return win32::fail(win32::lookupError(errno, path), INVALID_FILE_SIZE);
    }
    const bool compressed = (status.stx_attributes_mask & status.stx_attributes & STATX_ATTR_COMPRESSED) != 0;
    const unsigned long long size = compressed ? status.stx_blocks * 512ull : status.stx_size;
    if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    return win32::succeedWithLow(size);
  });
}

}  // extern "C"
