// GetDiskFreeSpaceExA: the space of the volume that holds a folder.
#include <string>

#include "conformance.h"

namespace {

struct Space {
  ULARGE_INTEGER available{}, total{}, free{};
};

BOOL QuerySpace(LPCSTR folder, Space& space) {
  return GetDiskFreeSpaceExA(folder, &space.available, &space.total, &space.free);
}

TEST(DiskSpace, AFolderGivesItsVolumeFigures) {
  kzv::TempTree temp;
  const std::string& folder = temp.path();
  Space space;
  ASSERT_TRUE(QuerySpace(folder.c_str(), space)) << folder << ", error " << GetLastError();
  EXPECT_GT(space.total.QuadPart, 0u);
  EXPECT_LE(space.free.QuadPart, space.total.QuadPart);
  EXPECT_LE(space.available.QuadPart, space.total.QuadPart);

  // With a trailing separator, without the outputs, and for the current folder.
  Space again;
  EXPECT_TRUE(QuerySpace((folder + "\\").c_str(), again)) << "error " << GetLastError();
  EXPECT_EQ(again.total.QuadPart, space.total.QuadPart);
  EXPECT_TRUE(GetDiskFreeSpaceExA(folder.c_str(), nullptr, nullptr, nullptr)) << "error " << GetLastError();
  Space current;
  EXPECT_TRUE(QuerySpace(nullptr, current)) << "error " << GetLastError();
  EXPECT_GT(current.total.QuadPart, 0u);
}

TEST(DiskSpace, OnlyAnExistingFolderNamesAVolume) {
  kzv::TempTree temp;
  const struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {temp.write("file.txt", "x"), ERROR_DIRECTORY},
      {temp / "no-such-entry", ERROR_FILE_NOT_FOUND},
      {temp / "no-such-folder\\x", ERROR_PATH_NOT_FOUND},
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    Space space;
    SetLastError(0);
    EXPECT_FALSE(QuerySpace(c.path.c_str(), space)) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
}

}  // namespace
