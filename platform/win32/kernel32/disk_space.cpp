// The space of the volume that holds a folder, from the real file system.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <string>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/paths.h"
#include "common/system_library.h"

namespace {

using win32::fail;

void store(PULARGE_INTEGER target, ULONGLONG value) {
  if (target != nullptr) target->QuadPart = value;
}

}  // namespace

extern "C" {

// Only a folder names a volume: a file's path fails with ERROR_DIRECTORY, as on Windows.
BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
  return win32::guarded(FALSE, [&] {
    if (win32::failsNow(win32::Failable::GetDiskFreeSpaceExA)) return FALSE;
    const std::string path = lpDirectoryName == nullptr ? std::string(".") : win32::nativePath(lpDirectoryName);
    if (path.empty()) return fail(ERROR_PATH_NOT_FOUND, FALSE);
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return fail(win32::lookupError(errno, path), FALSE);
    if (!S_ISDIR(status.st_mode)) return fail(ERROR_DIRECTORY, FALSE);
    struct statvfs volume;
    if (statvfs(path.c_str(), &volume) != 0) return win32::failWithErrno(errno, FALSE);

    const ULONGLONG unit = volume.f_frsize != 0 ? volume.f_frsize : volume.f_bsize;
    store(lpFreeBytesAvailableToCaller, static_cast<ULONGLONG>(volume.f_bavail) * unit);
    store(lpTotalNumberOfBytes, static_cast<ULONGLONG>(volume.f_blocks) * unit);
    store(lpTotalNumberOfFreeBytes, static_cast<ULONGLONG>(volume.f_bfree) * unit);
    return TRUE;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary kernel32DiskSpace("KERNEL32", {WIN32_EXPORT(GetDiskFreeSpaceExA)});

}  // namespace
