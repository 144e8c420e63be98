// Test control of the folders the Win32 substitute reports: the shell's special folders
// (SHGetFolderPathA/W) and the Windows and system directories. Plug-in code never
// includes this header.
#pragma once

#include <string>

#include "win32/types.h"
#include "win32_test_control.h"

namespace win32test {

// SHGetFolderPathA/W answer `nativePath` for the folder identifier (given without flags)
// instead of this machine's folder; an empty path takes the override away.
WIN32_TEST_API void setShellFolder(int csidl, const std::string& nativePath);
// Every SHGetFolderPathA/W call fails with `result`; S_OK cancels.
WIN32_TEST_API void failShellFolders(HRESULT result);

// The folders GetWindowsDirectoryA and GetSystemDirectoryA answer (by default /usr and
// /usr/lib).
WIN32_TEST_API void setWindowsDirectory(const std::string& nativePath);
WIN32_TEST_API void setSystemDirectory(const std::string& nativePath);
// Both fail with `error` (0 cancels).
WIN32_TEST_API void failSystemDirectories(DWORD error);

}  // namespace win32test
