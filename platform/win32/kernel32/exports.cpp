/*
 * Publishes the kernel32 functions by name under the library name "KERNEL32", through one object
 * built during static initialisation.
 */
#include "common/system_library.h"

namespace {

// A function missing from this list is not registered by it. GetDiskFreeSpaceExA is registered
// under the same library name by a separate object beside its definition, so the name's entries
// are spread over more than one list.
const win32::SystemLibrary kernel32("KERNEL32", {
    WIN32_EXPORT(GetLastError),
    WIN32_EXPORT(SetLastError),
    WIN32_EXPORT(GlobalAlloc),
    WIN32_EXPORT(GlobalReAlloc),
    WIN32_EXPORT(GlobalLock),
    WIN32_EXPORT(GlobalUnlock),
    WIN32_EXPORT(GlobalFree),
    WIN32_EXPORT(GlobalSize),
    WIN32_EXPORT(CreateFileA),
    WIN32_EXPORT(CreateFileW),
    WIN32_EXPORT(ReadFile),
    WIN32_EXPORT(WriteFile),
    WIN32_EXPORT(SetFilePointer),
    WIN32_EXPORT(SetEndOfFile),
    WIN32_EXPORT(GetFileSize),
    WIN32_EXPORT(CloseHandle),
    WIN32_EXPORT(GetFileAttributesA),
    WIN32_EXPORT(GetCompressedFileSizeA),
    WIN32_EXPORT(FindFirstFileA),
    WIN32_EXPORT(FindNextFileA),
    WIN32_EXPORT(FindClose),
    WIN32_EXPORT(GetTickCount),
    WIN32_EXPORT(Sleep),
    WIN32_EXPORT(LoadLibraryA),
    WIN32_EXPORT(GetProcAddress),
    WIN32_EXPORT(FreeLibrary),
    WIN32_EXPORT(GetModuleHandleA),
    WIN32_EXPORT(GetVersion),
    WIN32_EXPORT(GetLocalTime),
    WIN32_EXPORT(MulDiv),
    WIN32_EXPORT(GetLocaleInfoA),
});

}  // namespace
