// Queries on a file by path.
#include <sys/stat.h>

#include <cerrno>

#include "common/errors.h"
#include "common/paths.h"
#include "kernel32/attributes.h"

extern "C" {

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  return win32::guarded(INVALID_FILE_ATTRIBUTES, [&] {
    if (lpFileName == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, INVALID_FILE_ATTRIBUTES);
    const std::string path = win32::nativePath(lpFileName);
    if (path.empty()) return win32::fail(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
    win32::EntryInfo entry;
    if (const int error = win32::describeEntry(path, win32::entryName(path), entry)) {
      return win32::fail(win32::lookupError(error, path), INVALID_FILE_ATTRIBUTES);
    }
    return entry.attributes;
  });
}

// The space the file takes on disk: allocated blocks, so a sparse file takes less than its
// length.
DWORD WINAPI GetCompressedFileSizeA(LPCSTR lpFileName, LPDWORD lpFileSizeHigh) {
  return win32::guarded(INVALID_FILE_SIZE, [&] {
    if (lpFileName == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, INVALID_FILE_SIZE);
    const std::string path = win32::nativePath(lpFileName);
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return win32::fail(win32::lookupError(errno, path), INVALID_FILE_SIZE);
    const unsigned long long allocated = static_cast<unsigned long long>(status.st_blocks) * 512u;
    if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(allocated >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(allocated & 0xFFFFFFFFu);
  });
}

}  // extern "C"
