// GetDiskFreeSpaceExA against statvfs, the witness of the real file system.
#include <sys/statvfs.h>

#include "test_support.h"

namespace {

using DiskSpace = Win32Test;

TEST_F(DiskSpace, TheFiguresAreThoseOfStatvfs) {
  for (const std::string& folder : {temp.path(), std::string("/"), std::string("/dev/shm")}) {
    struct statvfs volume;
    if (statvfs(folder.c_str(), &volume) != 0) continue;
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(folder.c_str(), &available, &total, &free)) << folder;
    EXPECT_EQ(total.QuadPart, static_cast<ULONGLONG>(volume.f_blocks) * volume.f_frsize) << folder;
    // The free figures move as others write; they agree within a megabyte.
    const auto near = [](ULONGLONG a, ULONGLONG b) { return (a > b ? a - b : b - a) < (1u << 20); };
    EXPECT_TRUE(near(free.QuadPart, static_cast<ULONGLONG>(volume.f_bfree) * volume.f_frsize)) << folder;
    EXPECT_TRUE(near(available.QuadPart, static_cast<ULONGLONG>(volume.f_bavail) * volume.f_frsize)) << folder;
  }
}

}  // namespace
