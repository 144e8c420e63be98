// The Windows and system directories of the substitute: their defaults and controls.
#include <string>

#include <win32_test_folders.h>

#include "test_support.h"

namespace {

using SystemFolders = Win32Test;

std::string windowsDirectory() {
  char buffer[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : "(failed)";
}

std::string systemDirectory() {
  char buffer[MAX_PATH];
  const UINT length = GetSystemDirectoryA(buffer, sizeof buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : "(failed)";
}

TEST_F(SystemFolders, DefaultsAreFoldersOfThisMachineAndTestsMaySetThem) {
  EXPECT_EQ(windowsDirectory(), "/usr");
  EXPECT_EQ(systemDirectory(), "/usr/lib");

  win32test::setWindowsDirectory(temp.path());
  win32test::setSystemDirectory(temp / "system32");
  EXPECT_EQ(windowsDirectory(), temp.path());
  EXPECT_EQ(systemDirectory(), temp / "system32");

  win32test::reset();
  EXPECT_EQ(windowsDirectory(), "/usr");
  EXPECT_EQ(systemDirectory(), "/usr/lib");
}

TEST_F(SystemFolders, FailureControl) {
  for (const char* call : {"GetWindowsDirectoryA", "GetSystemDirectoryA"}) {
    win32test::failEveryCall(call, ERROR_ACCESS_DENIED);
  }
  char buffer[MAX_PATH];
  for (auto function : {&GetWindowsDirectoryA, &GetSystemDirectoryA}) {
    SetLastError(0);
    EXPECT_EQ(function(buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  for (const char* call : {"GetWindowsDirectoryA", "GetSystemDirectoryA"}) win32test::failCall(call, 0);
  EXPECT_EQ(windowsDirectory(), "/usr");
}

}  // namespace
