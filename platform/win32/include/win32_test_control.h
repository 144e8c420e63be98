// Control of the Win32 substitute for tests: puts simulated parts into chosen states and
// reports counts for leak checks. Plug-in code never includes this header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win32/types.h"
#include "win32/winreg.h"

#define WIN32_TEST_API __attribute__((visibility("default")))

namespace win32test {

// Everything back to its defaults: real tick clock, no injected failures, every export
// restored, no recorded find pattern. Live memory blocks and handles are left alone.
WIN32_TEST_API void reset();

// Tick clock. While the virtual clock is on, GetTickCount answers virtual time and Sleep
// advances it instead of sleeping.
WIN32_TEST_API void useVirtualClock(DWORD startMs);
WIN32_TEST_API void useRealClock();
WIN32_TEST_API void advanceClock(DWORD ms);
// While the virtual clock is on, every GetTickCount call answers the virtual time and then
// advances it by stepMs (0: no step).
WIN32_TEST_API void setClockAutoStep(DWORD stepMs);

// FindFirstFileA on any pattern inside `folder` (a native path) fails with `error`.
WIN32_TEST_API void failListing(const std::string& folder, DWORD error);
// The pattern of the last FindFirstFileA call, exactly as it was passed.
WIN32_TEST_API std::string lastFindPattern();

// The n-th next GlobalAlloc or GlobalReAlloc call (1 = the next one) fails with
// ERROR_NOT_ENOUGH_MEMORY; 0 cancels.
WIN32_TEST_API void failGlobalAllocCall(unsigned n);

// Fault points, for sweeps. Every call of a failable function counts: kernel32's
// CreateFileA, CreateFileW, ReadFile, WriteFile, SetFilePointer, SetEndOfFile, GetFileSize,
// GetFileAttributesA, GetCompressedFileSizeA, CloseHandle, LoadLibraryA, GlobalLock,
// FindFirstFileA, FindNextFileA, GetDiskFreeSpaceExA and GetTimeZoneInformation; user32's
// CreateWindowExA, RegisterClassA, CreateMenu, SetMenu, the window-long functions (A and
// W), MessageBoxA, DrawIconEx, GetKeyboardLayout and GetKeyboardLayoutNameA; shell32's
// SHGetFileInfoA, ExtractIconA, SHGetFolderPathA and SHGetFolderPathW; gdi32's
// CreateFontIndirectA, AddFontResourceExA and RemoveFontResourceExA; comctl32's
// InitCommonControlsEx; wsock32's gethostbyname and gethostbyaddr. A failed call answers as
// Windows answers that failure, with `error` as its last error (0: the error Windows gives
// for the usual failure of that function). A CloseHandle made to fail still closes the
// handle, as a close whose final flush failed does. Naming any other function throws
// std::invalid_argument.
WIN32_TEST_API void failCall(const std::string& function, unsigned n, DWORD error = 0);  // its n-th call from now
WIN32_TEST_API void failAnyCall(unsigned n, DWORD error = 0);  // the n-th failable call from now; 0 cancels
WIN32_TEST_API unsigned failableCalls();                        // failable calls since the last failAnyCall or reset
WIN32_TEST_API unsigned callsOf(const std::string& function);   // calls of one function since reset
WIN32_TEST_API bool callFailed();                               // an armed failure happened since failAnyCall
// The n-th WriteFile from now writes only the first half of what it is given (rounded
// down) and reports success with that count, as a disk that fills part-way does; and
// whether it has since the last shortWrite call.
WIN32_TEST_API void shortWrite(unsigned n);
WIN32_TEST_API bool shortWriteMade();
// A listing of `folder` (a native path) gives `entries` entries, then FindNextFileA fails
// with `error`.
WIN32_TEST_API void failListingAfter(const std::string& folder, unsigned entries, DWORD error);

// GlobalAlloc and GlobalReAlloc calls since reset, and whether an injected failure is
// still to come.
WIN32_TEST_API unsigned globalAllocCalls();
WIN32_TEST_API bool globalAllocFailurePending();

// Leak checks.
WIN32_TEST_API std::size_t liveGlobalBlocks();
WIN32_TEST_API std::size_t openHandles();

// Take an export out of a system library's table, or put it back. The library is named as
// LoadLibraryA accepts it ("KERNEL32", "kernel32.dll"). False when there is no such
// library or export.
WIN32_TEST_API bool removeExport(const std::string& library, const std::string& name);
// The names every system library exports, each once, in name order.
WIN32_TEST_API std::vector<std::string> systemExports();
WIN32_TEST_API bool restoreExport(const std::string& library, const std::string& name);

// Registry. It starts with (and reset() restores) the QuickTime installation key,
// HKEY_LOCAL_MACHINE\Software\Apple Computer, Inc.\QuickTime, whose "QTSysDir" is
// quickTimeFolder(), the folder of the built QuickTime library. Keys are named from the
// root as RegOpenKeyExA names them; setting a value makes the keys on its way.
WIN32_TEST_API void setRegistryString(HKEY root, const std::string& key, const std::string& name,
                                      const std::string& value);
WIN32_TEST_API void deleteRegistryValue(HKEY root, const std::string& key, const std::string& name);
WIN32_TEST_API void deleteRegistryKey(HKEY root, const std::string& key);  // and every key below it
// The n-th registry call from now (any of the Reg functions) fails with `error`; 0 cancels.
WIN32_TEST_API void failRegistryCall(unsigned n, LONG error);
WIN32_TEST_API std::string quickTimeFolder();

}  // namespace win32test
