// FSSpec records through our QuickTime: a folder item's record and back,
// items and memoryblocks that give none, and QuickTime's conversions failing.
#include <quicktime_test_control.h>

#include <kzv/temp_tree.h>

#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

constexpr int32_t kRecordSize = 262;

class FSSpecRecordsTest : public MainUtilitiesTest {
 protected:
  void SetUp() override {
    qttest::reset();
    MainUtilitiesTest::SetUp();
  }
  void TearDown() override {
    MainUtilitiesTest::TearDown();
    qttest::reset();
  }

  Value Record(const std::string& path) { return host().call(Value(host().folderItem(path)), "FSSpecKZV"); }
  Value ItemOf(const Value& record) { return Global("NewFolderItemFSSpecKZV", {record}); }

  kzv::TempTree tree_;
};

TEST_F(FSSpecRecordsTest, ARecordGivesBackTheSamePath) {
  tree_.file("movie.mov", 10).folder("a folder").file("a folder/\xC3\xA9t\xC3\xA9 plan.txt", 1);
  for (const std::string& path :
       {tree_.path("movie.mov"), tree_.path("a folder"), tree_.path("a folder/\xC3\xA9t\xC3\xA9 plan.txt")}) {
    const Value record = Record(path);
    ASSERT_FALSE(record.isNil()) << path;
    EXPECT_EQ(host().memoryBlockSize(record.object()), kRecordSize) << path;
    const Value item = ItemOf(record);
    ASSERT_FALSE(item.isNil()) << path;
    EXPECT_EQ(host().folderItemPath(item.object()), path);
  }
}

TEST_F(FSSpecRecordsTest, ARecordWithinALargerBlockIsRead) {
  tree_.file("inside.bin", 1);
  const std::string record = BlockBytes(Record(tree_.path("inside.bin")));
  const Value larger(Block(record + std::string(38, '\x7F')));
  EXPECT_EQ(host().folderItemPath(ItemOf(larger).object()), tree_.path("inside.bin"));
}

TEST_F(FSSpecRecordsTest, NoRecordForItemsThatAreNotThereOrHaveNoPath) {
  for (const std::string& path : {tree_.path("missing"), tree_.path("missing/below"), std::string()}) {
    EXPECT_TRUE(Record(path).isNil()) << "'" << path << "'";
  }
}

TEST_F(FSSpecRecordsTest, NoItemForBlocksThatHoldNoWholeRecord) {
  tree_.file("short.bin", 1);
  const std::string record = BlockBytes(Record(tree_.path("short.bin")));
  const Value text = Text(record, kREALEncodingUnknown);
  const Value cases[] = {
      Value::nil(),
      Value(Block(record.substr(0, kRecordSize - 1))),
      Value(Block("")),
      // The string's own bytes: a block whose size the host does not know.
      Global("StringToMemoryBlockByReferenceKZV", {text}),
      Value(Block(std::string(kRecordSize, '\0'))),  // a record of no folder QuickTime knows
  };
  for (const Value& block : cases) EXPECT_TRUE(ItemOf(block).isNil()) << block.describe();
}

TEST_F(FSSpecRecordsTest, QuickTimesConversionsFailing) {
  tree_.file("f", 1);
  qttest::failCall("NativePathNameToFSSpec", 1, -43);
  EXPECT_TRUE(Record(tree_.path("f")).isNil());
  const Value record = Record(tree_.path("f"));
  ASSERT_FALSE(record.isNil());
  qttest::failCall("FSSpecToNativePathName", 1, -120);
  EXPECT_TRUE(ItemOf(record).isNil());
  EXPECT_FALSE(ItemOf(record).isNil());
}

}  // namespace
}  // namespace kzvmain
