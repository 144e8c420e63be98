// Version information of files that are not versioned modules, and of partial copies.
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using VersionInfo = Win32Test;

TEST_F(VersionInfo, FilesWithoutVersionInformation) {
  writeFile(temp / "notes.txt", "not a module");
  struct Case {
    std::string path;
    DWORD error;
  };
  const Case cases[] = {
      {temp / "notes.txt", ERROR_RESOURCE_DATA_NOT_FOUND},      // no module: no resources at all
      {"/proc/self/exe", ERROR_RESOURCE_TYPE_NOT_FOUND},         // a module without version information
      {temp / "absent.dll", ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DWORD handle = 5;
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeA(c.path.c_str(), &handle), 0u);
    EXPECT_EQ(GetLastError(), c.error);
    char buffer[64];
    EXPECT_FALSE(GetFileVersionInfoA(c.path.c_str(), 0, sizeof buffer, buffer));
  }
}

TEST_F(VersionInfo, OnlyAFullCopyIsLookedUp) {
  const std::string path = KZV_VERSIONED_MODULE;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<unsigned char> partial(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size / 2, partial.data()));
  void* value = nullptr;
  UINT length = 0;
  EXPECT_FALSE(VerQueryValueA(partial.data(), "\\", &value, &length)) << "its length may reach past the copy";
}

}  // namespace
