// The seam's part of the folders the substitute reports: shell folders, the Windows and the
// system directory.
#pragma once

#include <string>

#include "win32_seam/seam.h"

namespace win32::seam {

WIN32_SEAM void setShellFolder(int csidl, const std::string& nativePath);
WIN32_SEAM void setWindowsDirectory(const std::string& nativePath);
WIN32_SEAM void setSystemDirectory(const std::string& nativePath);

}  // namespace win32::seam
