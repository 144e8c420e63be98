// The controls of the folders the substitute reports.
#include <win32_test_folders.h>

#include <win32_seam/folders.h>

namespace win32test {

void setShellFolder(int csidl, const std::string& nativePath) { win32::seam::setShellFolder(csidl, nativePath); }
void setWindowsDirectory(const std::string& nativePath) { win32::seam::setWindowsDirectory(nativePath); }
void setSystemDirectory(const std::string& nativePath) { win32::seam::setSystemDirectory(nativePath); }

}  // namespace win32test
