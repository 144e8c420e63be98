// The Windows directory and the system directory: folders of this machine that stand in
// for them (settable by tests).
#include <cstring>
#include <mutex>
#include <string>

#include <windows.h>
#include <win32_test_folders.h>

#include "common/errors.h"
#include "common/paths.h"
#include "common/process_wide.h"
#include "common/reset_hooks.h"
#include "common/system_library.h"

namespace {

using win32::fail;

constexpr const char* kDefaultWindowsDirectory = "/usr";
constexpr const char* kDefaultSystemDirectory = "/usr/lib";

struct SystemFolders {
  std::mutex mutex;
  std::string windows = kDefaultWindowsDirectory;
  std::string system = kDefaultSystemDirectory;
  DWORD failure = ERROR_SUCCESS;
};

SystemFolders& systemFolders() { return win32::processWide<SystemFolders>(); }

const win32::ResetHook resetSystemFolders([] {
  SystemFolders& folders = systemFolders();
  std::lock_guard lock(folders.mutex);
  folders.windows = kDefaultWindowsDirectory;
  folders.system = kDefaultSystemDirectory;
  folders.failure = ERROR_SUCCESS;
});

// As Windows answers: the length copied without the terminator, or, when the buffer is
// too small, the size it needs with the terminator (the buffer left alone).
UINT copyFolder(std::string SystemFolders::*which, LPSTR buffer, UINT size) {
  return win32::guarded(UINT(0), [&]() -> UINT {
    SystemFolders& folders = systemFolders();
    std::lock_guard lock(folders.mutex);
    if (folders.failure != ERROR_SUCCESS) return fail(folders.failure, UINT(0));
    const std::string folder = win32::windowsName(folders.*which);
    if (buffer == nullptr || size <= folder.size()) return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
  });
}

template <std::string SystemFolders::*Which>
void setFolder(const std::string& nativePath) {
  SystemFolders& folders = systemFolders();
  std::lock_guard lock(folders.mutex);
  folders.*Which = nativePath;
}

}  // namespace

namespace win32test {

void setWindowsDirectory(const std::string& nativePath) { setFolder<&SystemFolders::windows>(nativePath); }
void setSystemDirectory(const std::string& nativePath) { setFolder<&SystemFolders::system>(nativePath); }

void failSystemDirectories(DWORD error) {
  SystemFolders& folders = systemFolders();
  std::lock_guard lock(folders.mutex);
  folders.failure = error;
}

}  // namespace win32test

extern "C" {

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return copyFolder(&SystemFolders::windows, lpBuffer, uSize);
}

UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return copyFolder(&SystemFolders::system, lpBuffer, uSize);
}

}  // extern "C"

namespace {

const win32::SystemLibrary kernel32SystemFolders("KERNEL32", {
    WIN32_EXPORT(GetWindowsDirectoryA),
    WIN32_EXPORT(GetSystemDirectoryA),
});

}  // namespace
