// Fault points of the substitute's failable functions, which the test controls arm
// (win32test::failCall, failAnyCall). A function that can fail on Windows for reasons a
// test cannot arrange (a disk error, memory running out) asks at its start whether this
// call is the one to fail, and if so answers as Windows answers that failure.
#pragma once

#include <windows.h>

namespace win32 {

// Every failable function, with the error Windows gives when it fails for want of the
// disk, the memory or the device it needs.
#define WIN32_FAILABLE_FUNCTIONS(X)             \
  /* kernel32 */                                \
  X(CreateFileA, ERROR_ACCESS_DENIED)           \
  X(CreateFileW, ERROR_ACCESS_DENIED)           \
  X(ReadFile, ERROR_READ_FAULT)                 \
  X(WriteFile, ERROR_WRITE_FAULT)               \
  X(SetFilePointer, ERROR_SEEK)                 \
  X(SetEndOfFile, ERROR_DISK_FULL)              \
  X(GetFileSize, ERROR_READ_FAULT)              \
  X(GetFileAttributesA, ERROR_ACCESS_DENIED)    \
  X(GetCompressedFileSizeA, ERROR_ACCESS_DENIED) \
  X(CloseHandle, ERROR_WRITE_FAULT)             \
  X(LoadLibraryA, ERROR_NOT_ENOUGH_MEMORY)      \
  X(GlobalLock, ERROR_DISCARDED)                \
  X(FindFirstFileA, ERROR_ACCESS_DENIED)        \
  X(FindNextFileA, ERROR_READ_FAULT)            \
  X(GetDiskFreeSpaceExA, ERROR_NOT_READY)       \
  X(GetTimeZoneInformation, ERROR_NOT_ENOUGH_MEMORY) \
  /* user32 */                                  \
  X(CreateWindowExA, ERROR_NOT_ENOUGH_MEMORY)   \
  X(RegisterClassA, ERROR_NOT_ENOUGH_MEMORY)    \
  X(CreateMenu, ERROR_NOT_ENOUGH_MEMORY)        \
  X(SetMenu, ERROR_NOT_ENOUGH_MEMORY)           \
  X(GetWindowLongA, ERROR_ACCESS_DENIED)        \
  X(SetWindowLongA, ERROR_ACCESS_DENIED)        \
  X(GetWindowLongW, ERROR_ACCESS_DENIED)        \
  X(SetWindowLongW, ERROR_ACCESS_DENIED)        \
  X(MessageBoxA, ERROR_NOT_ENOUGH_MEMORY)       \
  X(DrawIconEx, ERROR_NOT_ENOUGH_MEMORY)        \
  X(GetKeyboardLayout, ERROR_NOT_ENOUGH_MEMORY) \
  X(GetKeyboardLayoutNameA, ERROR_NOT_ENOUGH_MEMORY) \
  /* shell32 */                                 \
  X(SHGetFileInfoA, ERROR_NOT_ENOUGH_MEMORY)    \
  X(ExtractIconA, ERROR_NOT_ENOUGH_MEMORY)      \
  X(SHGetFolderPathA, ERROR_NOT_ENOUGH_MEMORY)  \
  X(SHGetFolderPathW, ERROR_NOT_ENOUGH_MEMORY)  \
  /* gdi32 */                                   \
  X(CreateFontIndirectA, ERROR_NOT_ENOUGH_MEMORY) \
  X(AddFontResourceExA, ERROR_NOT_ENOUGH_MEMORY) \
  X(RemoveFontResourceExA, ERROR_NOT_ENOUGH_MEMORY) \
  /* comctl32 */                                \
  X(InitCommonControlsEx, ERROR_NOT_ENOUGH_MEMORY) \
  /* wsock32 */                                 \
  X(gethostbyname, WSANO_RECOVERY)              \
  X(gethostbyaddr, WSANO_RECOVERY)

enum class Failable {
#define WIN32_FAILABLE_ENUMERATOR(name, usualError) name,
  WIN32_FAILABLE_FUNCTIONS(WIN32_FAILABLE_ENUMERATOR)
#undef WIN32_FAILABLE_ENUMERATOR
};

// Counts a call of the failable function; true when a test made this call fail, with the
// last error set to the armed error or to the error of the function's usual failure.
// Allocates nothing, and takes no lock while no failure is armed.
bool failsNow(Failable function);

}  // namespace win32
