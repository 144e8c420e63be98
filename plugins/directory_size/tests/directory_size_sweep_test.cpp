// The walk with every failure point in turn: it either answers the tree's counts or its
// failure value, and releases what it held.
#include <kzv/temp_tree.h>
#include <plugin_test.h>

namespace {

using rbhost::Value;

class DirectorySizeSweepTest : public rbhost::testing::PluginTest {
 protected:
  DirectorySizeSweepTest() : PluginTest("KZVDirectorySizePlugin") {}
};

TEST_F(DirectorySizeSweepTest, WalkOfATree) {
  kzv::TempTree tree;
  tree.file("a", 10).file(".hidden", 5).file("sub/b", 20).file("sub/deeper/c", 1).folder("empty");
  Sweep("directory walk", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    rbhost::testing::SweepAnswer answer;
    const Value sizer = host.call(host.folderItem(tree.path()), "CalculateDirectorySizeKZV", {true, 1});
    if (!answer.part("CalculateDirectorySizeKZV", !sizer.isNil())) {
      EXPECT_TRUE(point.hit()) << "nil without a failure";
      return answer;
    }
    // A walk that answered is complete: no failure leaves a partial count behind a success.
    const int32_t files = host.get(sizer, "FilesCount").integer();
    const int32_t folders = host.get(sizer, "FolderCount").integer();
    const double size = host.get(sizer, "LogicalTotalSize").number();
    EXPECT_EQ(files, 4);
    EXPECT_EQ(folders, 3);
    EXPECT_EQ(size, 36.0);
    answer.part("FilesCount", files, 4);
    answer.part("FolderCount", folders, 3);
    answer.part("LogicalTotalSize", size, 36.0);
    return answer;
  });
}

}  // namespace
