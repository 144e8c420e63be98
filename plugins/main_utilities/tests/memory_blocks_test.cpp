// Memoryblocks to and from strings, and their copies. Lengths are cut to a memoryblock's
// size; only a block of unknown size (-1) takes a length as given.
#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using MemoryBlocksTest = MainUtilitiesTest;

// The text has a NUL in its middle, so all five bytes arrive only if the string's stored length
// decides the copy; a C string would end after "ab". A nil string gives a nil block.
TEST_F(MemoryBlocksTest, StringToMemoryBlockCopies) {
  Value s = Text(std::string("ab\0cd", 5));
  Value block = Global("StringToMemoryBlockKZV", {s});
  ASSERT_FALSE(block.isNil());
  EXPECT_EQ(host().memoryBlockSize(block.object()), 5);
  EXPECT_EQ(BlockBytes(block), s.text());
  // A string's characters begin one byte into its buffer, hence the + 1. A different address shows
  // that the block has bytes of its own.
  EXPECT_NE(host().memoryBlockBytes(block.object()), s.stringRef().get()->buffer + 1);
  EXPECT_TRUE(Global("StringToMemoryBlockKZV", {Value::nil()}).isNil());

  // Each failure is set just before the call it is meant for. In the first no block can be made;
  // in the second the block exists but its bytes cannot be reached. Both are answered with nil.
  host().failEntry("newMemoryBlock");
  EXPECT_TRUE(Global("StringToMemoryBlockKZV", {s}).isNil());
  host().failEntry("memoryBlockGetPtr");
  EXPECT_TRUE(Global("StringToMemoryBlockKZV", {s}).isNil());  // and the block is released
}

// The counterpart without a copy: the block is laid over the string's own characters, so it
// carries no size of its own.
TEST_F(MemoryBlocksTest, StringToMemoryBlockByReferenceSharesTheBytes) {
  Value s = Text("shared");
  Value block = Global("StringToMemoryBlockByReferenceKZV", {s});
  ASSERT_FALSE(block.isNil());
  EXPECT_EQ(host().memoryBlockBytes(block.object()), s.stringRef().get()->buffer + 1);
  // This -1 is what the other tests here rely on when they need a block of unknown size.
  EXPECT_EQ(host().memoryBlockSize(block.object()), -1);
  EXPECT_TRUE(Global("StringToMemoryBlockByReferenceKZV", {Value::nil()}).isNil());
}

// The size of the block sets the length of the string, so the NUL survives. The bytes tell nothing
// of their encoding, and the result is tagged as unknown.
TEST_F(MemoryBlocksTest, MemoryBlockToString) {
  Value s = Global("MemoryBlockToStringKZV", {Block(std::string("x\0y", 3))});
  EXPECT_EQ(s.text(), std::string("x\0y", 3));
  EXPECT_EQ(EncodingOf(s), kREALEncodingUnknown);
  // A block of size 0 gives nil, not an empty string.
  EXPECT_TRUE(Global("MemoryBlockToStringKZV", {host().memoryBlock(0)}).isNil());
  EXPECT_TRUE(Global("MemoryBlockToStringKZV", {Value::nil()}).isNil());
  // A block of unknown size gives no string.
  Value text = Text("abc");
  EXPECT_TRUE(Global("MemoryBlockToStringKZV", {Global("StringToMemoryBlockByReferenceKZV", {text})}).isNil());
}

// The length used is the smaller of the one asked for and the block's size: of eight bytes, 3
// gives "012", while 9 and 0x7FFFFFFF both give all eight. Zero and negative lengths give nil.
TEST_F(MemoryBlocksTest, MemoryBlockToStringWithLength) {
  ObjectRef block = Block("01234567");
  struct Case {
    int32_t length;
    const char* expected;  // null: nil
  };
  const Case cases[] = {{3, "012"}, {8, "01234567"}, {9, "01234567"}, {0x7FFFFFFF, "01234567"},
                        {0, nullptr}, {-1, nullptr}, {INT32_MIN, nullptr}};
  for (const Case& c : cases) {
    Value s = Global("MemoryBlockToStringWithLengthKZV", {block, c.length});
    if (c.expected == nullptr) {
      EXPECT_TRUE(s.isNil()) << c.length;
    } else {
      EXPECT_EQ(s.text(), c.expected) << c.length;
      EXPECT_EQ(EncodingOf(s), kREALEncodingUnknown);
    }
  }
  EXPECT_TRUE(Global("MemoryBlockToStringWithLengthKZV", {Value::nil(), 3}).isNil());

  // Over bytes of unknown extent, the length is the program's to choose.
  Value text = Text("abcdef");
  // The view's size is -1, so there is nothing to cut the 4 to, and the caller must stay within
  // the six characters. The variable text holds the string while the view points into it.
  Value view = Global("StringToMemoryBlockByReferenceKZV", {text});
  EXPECT_EQ(Global("MemoryBlockToStringWithLengthKZV", {view, 4}).text(), "abcd");
}

// A clone is a new object with its own bytes and the size of its source.
TEST_F(MemoryBlocksTest, CloneMemoryBlock) {
  ObjectRef source = Block("hello");
  Value copy = Global("CloneMemoryBlockKZV", {source});
  ASSERT_FALSE(copy.isNil());
  EXPECT_NE(copy.object(), source);
  EXPECT_EQ(BlockBytes(copy), "hello");
  // Writing to the source after the copy was made shows that the two share no bytes.
  host().memoryBlockBytes(source)[0] = 'j';
  EXPECT_EQ(BlockBytes(copy), "hello");

  // An empty block is cloned to an empty block, whereas MemoryBlockToStringKZV answers nil for the
  // same input.
  Value empty = Global("CloneMemoryBlockKZV", {host().memoryBlock(0)});
  ASSERT_FALSE(empty.isNil());
  EXPECT_EQ(host().memoryBlockSize(empty.object()), 0);
  EXPECT_TRUE(Global("CloneMemoryBlockKZV", {Value::nil()}).isNil());
  // A block of unknown size has no size to copy.
  Value text = Text("abc");
  EXPECT_TRUE(Global("CloneMemoryBlockKZV", {Global("StringToMemoryBlockByReferenceKZV", {text})}).isNil());

  host().failEntry("newMemoryBlock");
  EXPECT_TRUE(Global("CloneMemoryBlockKZV", {source}).isNil());
}

// The length is cut as for strings, 100 becoming 8, but zero differs: here it gives a block
// without bytes, and only a negative length gives nil.
TEST_F(MemoryBlocksTest, CloneMemoryBlockWithLength) {
  ObjectRef source = Block("01234567");
  struct Case {
    int32_t length;
    const char* expected;  // null: nil
  };
  const Case cases[] = {{3, "012"}, {8, "01234567"}, {100, "01234567"}, {0, ""}, {-5, nullptr}};
  for (const Case& c : cases) {
    Value copy = Global("CloneMemoryBlockWithLengthKZV", {source, c.length});
    if (c.expected == nullptr) {
      EXPECT_TRUE(copy.isNil()) << c.length;
    } else {
      ASSERT_FALSE(copy.isNil()) << c.length;
      EXPECT_EQ(BlockBytes(copy), c.expected) << c.length;
    }
  }
  EXPECT_TRUE(Global("CloneMemoryBlockWithLengthKZV", {Value::nil(), 3}).isNil());

  Value text = Text("abcdef");
  Value view = Global("StringToMemoryBlockByReferenceKZV", {text});
  EXPECT_EQ(BlockBytes(Global("CloneMemoryBlockWithLengthKZV", {view, 4})), "abcd");

  // The 2 lets the first call, for the source's bytes, succeed and fails the second, at a point
  // where the new block has already been made.
  host().failEntry("memoryBlockGetPtr", 2);  // the copy's bytes
  EXPECT_TRUE(Global("CloneMemoryBlockWithLengthKZV", {source, 3}).isNil());
}

}  // namespace
}  // namespace kzvmain
