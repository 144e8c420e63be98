// Test control of the folders the Win32 substitute reports: the shell's special folders
// (SHGetFolderPathA/W) and the Windows and system directories. Plug-in code never
// includes this header.
#pragma once

#include <string>

#include "win32_test_control.h"

namespace win32test {

// SHGetFolderPathA/W answer `nativePath` for the folder identifier (given without flags)
// instead of this machine's folder; an empty path takes the override away.
void setShellFolder(int csidl, const std::string& nativePath);

// The folders GetWindowsDirectoryA and GetSystemDirectoryA answer (by default /usr and
// /usr/lib).
void setWindowsDirectory(const std::string& nativePath);
void setSystemDirectory(const std::string& nativePath);

}  // namespace win32test
