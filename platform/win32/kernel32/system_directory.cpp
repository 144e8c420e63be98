// The system directory: a folder of the build, or the one a test chose.
#include <cstring>
#include <mutex>
#include <string>

#include <win32_test_control.h>

#include "common/errors.h"
#include "common/process_wide.h"
#include "common/reset_hooks.h"
#include "common/system_library.h"

namespace {

struct SystemDirectory {
  std::mutex mutex;
  std::string path = KZV_SYSTEM_FOLDER;
};

SystemDirectory& systemDirectory() { return win32::processWide<SystemDirectory>(); }

const win32::ResetHook resetSystemDirectory([] { win32test::setSystemDirectory(""); });

}  // namespace

extern "C" {

// The length without the NUL when the path fits, else the size the buffer needs with it.
UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
  return win32::guarded(UINT(0), [&]() -> UINT {
    SystemDirectory& directory = systemDirectory();
    std::lock_guard lock(directory.mutex);
    const auto length = static_cast<UINT>(directory.path.size());
    if (lpBuffer == nullptr || uSize <= length) return length + 1;
    std::memcpy(lpBuffer, directory.path.c_str(), length + 1);
    return length;
  });
}

}  // extern "C"

namespace {
const win32::SystemLibrary kernel32SystemInformation("KERNEL32", {WIN32_EXPORT(GetSystemDirectoryA)});
}  // namespace

namespace win32test {

void setSystemDirectory(const std::string& path) {
  SystemDirectory& directory = systemDirectory();
  std::lock_guard lock(directory.mutex);
  directory.path = path.empty() ? KZV_SYSTEM_FOLDER : path;
}

std::string defaultSystemDirectory() { return KZV_SYSTEM_FOLDER; }

}  // namespace win32test
