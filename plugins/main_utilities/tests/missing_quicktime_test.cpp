// KZVMainPlugin on a machine without QuickTime: the FSSpec methods answer
// nil and DelayKZV still waits and yields. A binding keeps what it bound for the life of
// its process, so the case runs in a process of its own.
#include <win32_test_control.h>
#include <win32_test_folders.h>

#include <kzv/temp_tree.h>

#include <cstdlib>
#include <filesystem>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

// Runs in the process of its own: the checks, then the exit code that tells of them.
void WithoutQuickTime() {
  kzv::TempTree tree;
  tree.file("file", 1).folder("empty system folder");
  win32test::reset();
  win32test::deleteRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Apple Computer, Inc.\\QuickTime", "QTSysDir");
  win32test::setSystemDirectory(tree.path("empty system folder"));
  win32test::useVirtualClock(0);
  {
    rbhost::Host host;
    host.load(rbhost::testing::PluginPath("KZVMainPlugin"));
    std::vector<Value> none;
    EXPECT_TRUE(host.call(Value(host.folderItem(tree.path("file"))), "FSSpecKZV", none).isNil());
    std::vector<Value> record = {Value(host.memoryBlock(262))};
    EXPECT_TRUE(host.callGlobal("NewFolderItemFSSpecKZV", record).isNil());
    std::vector<Value> time = {Value(0.12)};
    host.callGlobal("DelayKZV", time);
    EXPECT_EQ(host.yieldCount(), 3);
  }
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(MissingQuickTimeTest, FSSpecRecordsAreNilAndDelaysStillWait) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WithoutQuickTime(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kzvmain
