// StringMemoryBlockKZV: a memoryblock over a string's own characters that keeps the
// string alive.
#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using StringMemoryBlockTest = MainUtilitiesTest;

// The block is of a class derived from MemoryBlock, so code that takes any memoryblock takes it
// too. Its bytes are the string's characters themselves, found one byte into the string's buffer.
TEST_F(StringMemoryBlockTest, ReadsTheStringsBytesInPlace) {
  Value data = Text("in place");
  Value block = Global("NewStringMemoryBlockKZV", {data});
  ASSERT_FALSE(block.isNil());
  EXPECT_TRUE(host().isA(block.object(), "MemoryBlock"));
  EXPECT_TRUE(host().isA(block.object(), "StringMemoryBlockKZV"));
  EXPECT_EQ(host().memoryBlockBytes(block.object()), data.stringRef().get()->buffer + 1);
  EXPECT_EQ(Global("MemoryBlockToStringWithLengthKZV", {block, 5}).text(), "in pl");
  // The references are compared, not the texts: the property hands back the very string, not an
  // equal copy.
  EXPECT_EQ(host().get(block, "StorageString").stringRef(), data.stringRef());
  EXPECT_THROW(host().set(block, "StorageString", data), rbhost::HostError);  // read-only
}

// This sets it apart from a block of StringToMemoryBlockByReferenceKZV, whose size is -1. With a
// size of 11 the usual cutting applies, so lengths of 4000 and 200 both end at the eleventh
// character.
TEST_F(StringMemoryBlockTest, HasTheStringsSizeSoEveryBoundHolds) {
  Value data = Text("eleven char");
  Value block = Global("NewStringMemoryBlockKZV", {data});
  ASSERT_FALSE(block.isNil());
  EXPECT_EQ(host().memoryBlockSize(block.object()), 11);
  EXPECT_EQ(Global("MemoryBlockToStringKZV", {block}).text(), "eleven char");
  EXPECT_EQ(Global("MemoryBlockToStringWithLengthKZV", {block, 4000}).text(), "eleven char");
  EXPECT_EQ(BlockBytes(Global("CloneMemoryBlockKZV", {block})), "eleven char");
  EXPECT_EQ(BlockBytes(Global("CloneMemoryBlockWithLengthKZV", {block, 200})), "eleven char");

  // Another plug-in bounds its reads by the same size.
  host().load(rbhost::testing::PluginPath("KZVRamStreamPlugin"));
  // The stream belongs to another plugin, which knows nothing of this class beyond its being a
  // memoryblock; 5000 still becomes 11.
  Value stream = host().callGlobal("CreateRamStreamKZV", {0});
  host().call(stream, "WriteBlock", {block, 5000});
  EXPECT_EQ(host().get(stream, "Length").integer(), 11);
}

// The string is made in an inner scope, so after it the test holds no reference of its own and the
// one live string is kept by the block alone.
TEST_F(StringMemoryBlockTest, KeepsTheStringAliveUntilItGoes) {
  Value block;
  {
    Value data = Text("kept alive");
    block = Global("NewStringMemoryBlockKZV", {data});
    ASSERT_FALSE(block.isNil());
  }
  EXPECT_EQ(host().liveStrings(), 1u);
  const uint8_t* bytes = host().memoryBlockBytes(block.object());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 10), "kept alive");
  EXPECT_EQ(host().get(block, "StorageString").text(), "kept alive");
  // Dropping the last reference to the block must let go of the string too, so both counts come to
  // zero.
  block = Value();
  EXPECT_EQ(host().liveStrings(), 0u);
  EXPECT_EQ(host().liveObjects(), 0u);
}

// One step of making the block fails at a time. Whatever was made before that step has to be given
// back, which the object and string counts show at the end.
TEST_F(StringMemoryBlockTest, FailuresAnswerNilAndReleaseEverything) {
  Value data = Text("data");
  EXPECT_TRUE(Global("NewStringMemoryBlockKZV", {Value::nil()}).isNil());
  host().failEntry("PluginNewInstance");
  EXPECT_TRUE(Global("NewStringMemoryBlockKZV", {data}).isNil());
  host().failEntry("PtrToMemoryBlock");
  EXPECT_TRUE(Global("NewStringMemoryBlockKZV", {data}).isNil());
  host().failEntry("newMemoryBlock");  // no probe shows the size word
  EXPECT_TRUE(Global("NewStringMemoryBlockKZV", {data}).isNil());
  EXPECT_EQ(host().liveObjects(), 0u);
  // The test's own reference goes first; a string still alive after that could only be held by a
  // lock from one of the failed calls.
  data = Value();
  EXPECT_EQ(host().liveStrings(), 0u);  // no lock left on the string
}

// An object made by class name alone never went through NewStringMemoryBlockKZV. Reading its
// string must give nil, and its destructor must cope with having none.
TEST_F(StringMemoryBlockTest, AnObjectMadeWithoutAStringHasNone) {
  Value block = host().newObject("StringMemoryBlockKZV");
  EXPECT_TRUE(host().get(block, "StorageString").isNil());
}

}  // namespace
}  // namespace kzvmain
