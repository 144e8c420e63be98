// The failure points of the substitute's failable calls (substitute/fault_points.h), which
// the test controls arm. A function that can fail on Windows for reasons a test cannot
// arrange (a disk error, memory running out, a device that will not answer) asks at its
// start whether this call is one to fail, and if so answers as Windows answers that failure.
#pragma once

#include <windows.h>

#include <optional>

#include <substitute/fault_points.h>

namespace win32 {

// Every failable call, one line each: its library, its name, the error it fails with when
// it lacks the disk, the memory or the device it needs (the last error it leaves, or for
// the mixer, the registry and ChangeDisplaySettingsA the code it answers; 0 for the display
// calls, which leave none), and its variant if it has one. The display calls are those of
// the display driver that user32 and gdi32 share.
#define WIN32_FAULT_POINTS(X)                                            \
  X(kernel32, CreateFileA, ERROR_ACCESS_DENIED, nullptr)                 \
  X(kernel32, CreateFileW, ERROR_ACCESS_DENIED, nullptr)                 \
  X(kernel32, ReadFile, ERROR_READ_FAULT, nullptr)                       \
  X(kernel32, WriteFile, ERROR_WRITE_FAULT, "short write")               \
  X(kernel32, SetFilePointer, ERROR_SEEK, nullptr)                       \
  X(kernel32, SetEndOfFile, ERROR_DISK_FULL, nullptr)                    \
  X(kernel32, GetFileSize, ERROR_READ_FAULT, nullptr)                    \
  X(kernel32, GetFileAttributesA, ERROR_ACCESS_DENIED, nullptr)          \
  X(kernel32, GetCompressedFileSizeA, ERROR_ACCESS_DENIED, nullptr)      \
  X(kernel32, CloseHandle, ERROR_WRITE_FAULT, nullptr)                   \
  X(kernel32, LoadLibraryA, ERROR_NOT_ENOUGH_MEMORY, nullptr)            \
  X(kernel32, GlobalAlloc, ERROR_NOT_ENOUGH_MEMORY, nullptr)             \
  X(kernel32, GlobalLock, ERROR_DISCARDED, nullptr)                      \
  X(kernel32, FindFirstFileA, ERROR_ACCESS_DENIED, "broken listing")     \
  X(kernel32, FindNextFileA, ERROR_READ_FAULT, nullptr)                  \
  X(kernel32, GetDiskFreeSpaceExA, ERROR_NOT_READY, nullptr)             \
  X(kernel32, GetTimeZoneInformation, ERROR_NOT_ENOUGH_MEMORY, nullptr)  \
  X(kernel32, GetWindowsDirectoryA, ERROR_NOT_ENOUGH_MEMORY, nullptr)    \
  X(kernel32, GetSystemDirectoryA, ERROR_NOT_ENOUGH_MEMORY, nullptr)     \
  X(user32, CreateWindowExA, ERROR_NOT_ENOUGH_MEMORY, nullptr)           \
  X(user32, RegisterClassA, ERROR_NOT_ENOUGH_MEMORY, nullptr)            \
  X(user32, CreateMenu, ERROR_NOT_ENOUGH_MEMORY, nullptr)                \
  X(user32, SetMenu, ERROR_NOT_ENOUGH_MEMORY, nullptr)                   \
  X(user32, GetWindowLongA, ERROR_ACCESS_DENIED, nullptr)                \
  X(user32, SetWindowLongA, ERROR_ACCESS_DENIED, nullptr)                \
  X(user32, GetWindowLongW, ERROR_ACCESS_DENIED, nullptr)                \
  X(user32, SetWindowLongW, ERROR_ACCESS_DENIED, nullptr)                \
  X(user32, MessageBoxA, ERROR_NOT_ENOUGH_MEMORY, nullptr)               \
  X(user32, DrawIconEx, ERROR_NOT_ENOUGH_MEMORY, nullptr)                \
  X(user32, GetKeyboardLayout, ERROR_NOT_ENOUGH_MEMORY, nullptr)         \
  X(user32, GetKeyboardLayoutNameA, ERROR_NOT_ENOUGH_MEMORY, nullptr)    \
  X(shell32, SHGetFileInfoA, ERROR_NOT_ENOUGH_MEMORY, nullptr)           \
  X(shell32, ExtractIconA, ERROR_NOT_ENOUGH_MEMORY, nullptr)             \
  X(shell32, SHGetFolderPathA, ERROR_NOT_ENOUGH_MEMORY, nullptr)         \
  X(shell32, SHGetFolderPathW, ERROR_NOT_ENOUGH_MEMORY, nullptr)         \
  X(gdi32, CreateFontIndirectA, ERROR_NOT_ENOUGH_MEMORY, nullptr)        \
  X(gdi32, AddFontResourceExA, ERROR_NOT_ENOUGH_MEMORY, nullptr)         \
  X(gdi32, RemoveFontResourceExA, ERROR_NOT_ENOUGH_MEMORY, nullptr)      \
  X(comctl32, InitCommonControlsEx, ERROR_NOT_ENOUGH_MEMORY, nullptr)    \
  X(wsock32, gethostbyname, WSANO_RECOVERY, nullptr)                     \
  X(wsock32, gethostbyaddr, WSANO_RECOVERY, nullptr)                     \
  X(advapi32, RegOpenKeyExA, ERROR_NOT_ENOUGH_MEMORY, nullptr)           \
  X(advapi32, RegCreateKeyExA, ERROR_NOT_ENOUGH_MEMORY, nullptr)         \
  X(advapi32, RegQueryValueExA, ERROR_NOT_ENOUGH_MEMORY, nullptr)        \
  X(advapi32, RegSetValueExA, ERROR_NOT_ENOUGH_MEMORY, nullptr)          \
  X(advapi32, RegDeleteValueA, ERROR_NOT_ENOUGH_MEMORY, nullptr)         \
  X(advapi32, RegDeleteKeyA, ERROR_NOT_ENOUGH_MEMORY, nullptr)           \
  X(winmm, mixerOpen, MMSYSERR_ERROR, nullptr)                           \
  X(winmm, mixerGetLineInfoA, MMSYSERR_ERROR, nullptr)                   \
  X(winmm, mixerGetLineControlsA, MMSYSERR_ERROR, nullptr)               \
  X(winmm, mixerGetControlDetailsA, MMSYSERR_ERROR, nullptr)             \
  X(winmm, mixerSetControlDetails, MMSYSERR_ERROR, nullptr)              \
  X(winmm, waveOutOpen, MMSYSERR_NOMEM, nullptr)                         \
  X(winmm, waveOutPrepareHeader, MMSYSERR_NOMEM, nullptr)                \
  X(winmm, waveOutWrite, MMSYSERR_NOMEM, nullptr)                        \
  X(display, EnumDisplaySettingsA, 0, nullptr)                           \
  X(display, ChangeDisplaySettingsA, DISP_CHANGE_FAILED, nullptr)        \
  X(display, GetDC, 0, nullptr)                                          \
  X(display, ReleaseDC, 0, nullptr)                                      \
  X(display, GetDeviceCaps, 0, nullptr)                                  \
  X(display, GetDeviceGammaRamp, 0, nullptr)                             \
  X(display, SetDeviceGammaRamp, 0, nullptr)

enum class Failable {
#define WIN32_FAULT_POINT_ENUMERATOR(library, name, usualError, variant) name,
  WIN32_FAULT_POINTS(WIN32_FAULT_POINT_ENUMERATOR)
#undef WIN32_FAULT_POINT_ENUMERATOR
};

// The substitute's points, for its test controls.
substitute::FaultPoints& faultPoints();

// Counts a call of the failable function; the failure a test armed for this call, its
// error resolved, or nothing. `subjectOf()` names the folder the call acts on (comparable,
// see paths.h), asked only where a test armed the point for one folder.
std::optional<substitute::Failure> failureOf(Failable function);
template <typename SubjectOf>
std::optional<substitute::Failure> failureOf(Failable function, const SubjectOf& subjectOf) {
  return faultPoints().failure(static_cast<std::size_t>(function), subjectOf);
}

// Counts a call of the failable function; true when a test made this call fail, with the
// last error set to the failure's error (left alone when it is 0). For functions without a
// variant.
bool failsNow(Failable function);

}  // namespace win32
