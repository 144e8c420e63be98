// The Windows directory and the system directory: folders of this machine that stand in
// for them (settable by tests).
#include <cstring>
#include <string>

#include <windows.h>
#include <win32_seam/folders.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/paths.h"
#include "common/shared_state.h"
#include "common/system_library.h"

namespace {

using win32::fail;

constexpr const char* kDefaultWindowsDirectory = "/usr";
constexpr const char* kDefaultSystemDirectory = "/usr/lib";

struct SystemFolders {
  std::string windows = kDefaultWindowsDirectory;
  std::string system = kDefaultSystemDirectory;
};

const win32::SharedState<SystemFolders> systemFolders;

// As Windows answers: the length copied without the terminator, or, when the buffer is
// too small, the size it needs with the terminator (the buffer left alone).
UINT copyFolder(win32::Failable call, std::string SystemFolders::*which, LPSTR buffer, UINT size) {
  return win32::guarded(UINT(0), [&]() -> UINT {
    if (win32::failsNow(call)) return UINT(0);
    const auto folders = systemFolders.lock();
    const std::string folder = win32::windowsName((*folders).*which);
    if (buffer == nullptr || size <= folder.size()) return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
  });
}

template <std::string SystemFolders::*Which>
void setFolder(const std::string& nativePath) {
  (*systemFolders.lock()).*Which = nativePath;
}

}  // namespace

namespace win32::seam {

void setWindowsDirectory(const std::string& nativePath) { setFolder<&SystemFolders::windows>(nativePath); }
void setSystemDirectory(const std::string& nativePath) { setFolder<&SystemFolders::system>(nativePath); }

}  // namespace win32::seam

extern "C" {

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return copyFolder(win32::Failable::GetWindowsDirectoryA, &SystemFolders::windows, lpBuffer, uSize);
}

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return copyFolder(win32::Failable::GetSystemDirectoryA, &SystemFolders::system, lpBuffer, uSize);
}

}  // extern "C"

namespace {

const win32::SystemLibrary kernel32SystemFolders("KERNEL32", {
    WIN32_EXPORT(GetWindowsDirectoryA),
    WIN32_EXPORT(GetSystemDirectoryA),
});

}  // namespace
