// LargeBinaryStreamKZV and the folderitem methods of KZVLargeStreamPlugin: 64-bit
// lengths and positions, byte orders, sharing, the file queries and the fixed answers.

#include <win32_test_control.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "large_stream_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

// Length and Position are doubles in the host, which hold whole numbers up to 2^53 exactly, so
// these can be compared with EXPECT_EQ. 4 GiB is the first offset that no longer fits in 32 bits.
constexpr double kFourGiB = 4294967296.0;
constexpr double kFiveGiB = 5368709120.0;

// Writes each value to a new file, checks the raw bytes, then reads it back through a second
// stream. The raw bytes are needed because a wrong byte order used both ways would still read back
// correctly.
TEST_F(LargeStreamTest, IntegersInBothByteOrders) {
  struct Case {
    const char* write;
    const char* read;
    int32_t value;
    bool littleEndian;
    // Its size is also the expected position after the write. The literals hold no zero byte,
    // because the conversion to std::string would stop there.
    std::string bytes;
    // Differs from value where the width matters: 0xFFFE comes back from a short as -2, and 0x1AB
    // is cut to its low byte and comes back unsigned as 0xAB.
    int32_t readBack;
  };
  const Case cases[] = {
      {"WriteShort", "ReadShort", 0x1234, false, "\x12\x34", 0x1234},
      {"WriteShort", "ReadShort", 0x1234, true, "\x34\x12", 0x1234},
      {"WriteShort", "ReadShort", 0xFFFE, false, "\xFF\xFE", -2},
      {"WriteLong", "ReadLong", 0x01020304, false, "\x01\x02\x03\x04", 0x01020304},
      {"WriteLong", "ReadLong", 0x01020304, true, "\x04\x03\x02\x01", 0x01020304},
      {"WriteByte", "ReadByte", 0x1AB, true, "\xAB", 0xAB},
  };
  for (const Case& c : cases) {
    const std::string path = tree_.path("numbers");
    {
      // The stream lives in its own scope because a writer holds the file alone; the Open below
      // would give nil while it existed.
      Value stream = Create(path);
      ASSERT_FALSE(stream.isNil());
      Set(stream, "LittleEndian", c.littleEndian);
      Call(stream, c.write, {c.value});
      EXPECT_EQ(Number(stream, "Position"), static_cast<double>(c.bytes.size()));
    }
    EXPECT_EQ(FileBytes(path), c.bytes) << c.write << " " << c.value;
    Value stream = Open(path, false);
    // The byte order belongs to the stream object and not to the file, so the reader has to be
    // told again.
    Set(stream, "LittleEndian", c.littleEndian);
    EXPECT_EQ(Call(stream, c.read).integer(), c.readBack) << c.read;
    EXPECT_TRUE(Flag(stream, "EOF"));
  }
}

// Writes pieces of known length one after another, then reads them back in different sizes, so
// that reads also cross the borders between the writes.
TEST_F(LargeStreamTest, StringsBlocksAndPStrings) {
  const std::string path = tree_.path("text");
  Value stream = Create(path);
  Write(stream, "abc");
  ObjectRef block = host().memoryBlock(4);
  std::memcpy(host().memoryBlockBytes(block), "wxyz", 4);
  Call(stream, "WriteBlock", {block, 3});
  Call(stream, "WriteBlock", {block, 1000});  // no more than the block holds
  Call(stream, "WritePString", {Bytes("hi")});
  Call(stream, "WritePString", {Bytes(std::string(300, 'q'))});  // the host keeps 255 there
  // FileBytes goes straight to the file while the stream is still open, so the writes must have
  // arrived there with neither Flush nor Close.
  EXPECT_EQ(FileBytes(path), "abcwxywxyz\x02hi\xFF" + std::string(255, 'q'));

  // From position 1 the four characters bcwx lead to 5, the five-byte block to 10, the string hi
  // with its length byte to 13, and the last 256 bytes to the end at 269.
  Set(stream, "Position", 1.0);
  Value text = Call(stream, "Read", {4});
  EXPECT_EQ(text.text(), "bcwx");
  EXPECT_EQ(host().stringEncoding(text.stringRef()), kREALEncodingUnknown);
  Value read = Call(stream, "ReadBlock", {5});
  ASSERT_FALSE(read.isNil());
  EXPECT_EQ(host().memoryBlockSize(read.object()), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(host().memoryBlockBytes(read.object())), 5), "ywxyz");
  EXPECT_EQ(Call(stream, "ReadPString").text(), "hi");
  EXPECT_EQ(Call(stream, "ReadPString").text(), std::string(255, 'q'));
  EXPECT_TRUE(Flag(stream, "EOF"));
}

TEST_F(LargeStreamTest, ShortReadsAnswerNothingButMoveOn) {
  // The length 7 is given because the data begins with a zero byte. The literal is split after
  // \x05 because a and b are hex digits and would otherwise join the escape.
  Value stream = Open(File("short", std::string("\x00\x05" "ab\x01\x02\x03", 7)), false);
  EXPECT_TRUE(Call(stream, "ReadPString").isNil());  // length byte 0
  EXPECT_EQ(Number(stream, "Position"), 1.0);
  Set(stream, "Position", 4.0);
  EXPECT_EQ(Call(stream, "ReadLong").integer(), 0);  // three bytes left
  EXPECT_EQ(Number(stream, "Position"), 7.0);
  Set(stream, "Position", 1.0);
  EXPECT_EQ(Call(stream, "ReadPString").text(), "ab\x01\x02\x03");  // length 5, five there
  // Two bytes remain, so the block is made with size 2 and not with the 100 asked for.
  Set(stream, "Position", 5.0);
  Value block = Call(stream, "ReadBlock", {100});
  ASSERT_FALSE(block.isNil());
  EXPECT_EQ(host().memoryBlockSize(block.object()), 2);
  // At the end the integer methods answer 0, which a stored zero gives too; the other reads answer
  // nil.
  for (const char* method : {"ReadByte", "ReadShort", "ReadLong"}) EXPECT_EQ(Call(stream, method).integer(), 0);
  EXPECT_TRUE(Call(stream, "Read", {1}).isNil());
  EXPECT_TRUE(Call(stream, "ReadBlock", {1}).isNil());
  EXPECT_TRUE(Call(stream, "ReadPString").isNil());
}

// Works on offsets that need more than 32 bits: cut to 32 bits, a position of 4 GiB would become 0
// and the write would land at the start of the file.
TEST_F(LargeStreamTest, SparseFileBeyondFourGiB) {
  tree_.file("big", 5ull << 30);
  const std::string path = tree_.path("big");
  {
    Value stream = Open(path, true);
    ASSERT_FALSE(stream.isNil());
    EXPECT_EQ(Number(stream, "Length"), kFiveGiB);
    Set(stream, "Position", kFourGiB);
    EXPECT_EQ(Number(stream, "Position"), kFourGiB);
    Call(stream, "WriteLong", {0x0A0B0C0D});
    EXPECT_EQ(Number(stream, "Position"), kFourGiB + 4);
    // WriteLong left 0A 0B 0C 0D at 4 GiB in the default big-endian order, so a short read two
    // bytes further on finds 0C 0D.
    Set(stream, "Position", kFourGiB + 2.75);  // the fraction is dropped
    EXPECT_EQ(Number(stream, "Position"), kFourGiB + 2);
    EXPECT_EQ(Call(stream, "ReadShort").integer(), 0x0C0D);
    EXPECT_FALSE(Flag(stream, "EOF"));
    Set(stream, "Position", kFiveGiB);
    EXPECT_TRUE(Flag(stream, "EOF"));

    // The file grows from 5 to 9 GiB, and the position stays where it was instead of following the
    // new end.
    Set(stream, "Length", kFiveGiB + kFourGiB);  // longer, still sparse
    EXPECT_EQ(Number(stream, "Length"), kFiveGiB + kFourGiB);
    EXPECT_EQ(Number(stream, "Position"), kFiveGiB);
  }
  // The stream's scope has ended, so the queries work from the folderitem's path alone. Their
  // results also need more than 32 bits.
  Value item(host().folderItem(path));
  for (const char* query : {"PhysicalFileDataLengthKZV", "LogicalFileDataLengthKZV", "PhysicalFileTotalLengthKZV",
                            "LogicalFileTotalLengthKZV"}) {
    EXPECT_EQ(Call(item, query).number(), kFiveGiB + kFourGiB) << query;
  }
  // Not compressed: Windows counts the file at its length, sparse on disk or not.
  EXPECT_EQ(Call(item, "CompressedFileLengthKZV").number(), kFiveGiB + kFourGiB);
}

TEST_F(LargeStreamTest, CuttingLeavesThePositionBeyondTheEnd) {
  const std::string path = File("hundred", std::string(100, 'h'));
  Value stream = Open(path, true);
  // Cutting to 10 leaves the position at 50. There EOF is false, a read gives 0 and does not move,
  // and a write fills bytes 10 to 49 with zeros before putting its own byte at 50.
  Set(stream, "Position", 50.0);
  Set(stream, "Length", 10.0);
  EXPECT_EQ(FileBytes(path), std::string(10, 'h'));
  EXPECT_EQ(Number(stream, "Length"), 10.0);
  EXPECT_EQ(Number(stream, "Position"), 50.0);
  EXPECT_FALSE(Flag(stream, "EOF"));
  EXPECT_EQ(Call(stream, "ReadByte").integer(), 0);
  EXPECT_EQ(Number(stream, "Position"), 50.0);
  Call(stream, "WriteByte", {'!'});  // the gap reads as zero bytes
  EXPECT_EQ(FileBytes(path), std::string(10, 'h') + std::string(40, '\0') + "!");
}

TEST_F(LargeStreamTest, ValuesNoFileOffsetHoldsChangeNothing) {
  const std::string path = File("ten", "0123456789");
  Value stream = Open(path, true);
  Set(stream, "Position", 3.0);
  // Negative offsets, values beyond 64 bits, NaN and infinity. Converting the latter ones to an
  // integer is undefined in C++, so they have to be refused while still doubles.
  for (double bad : {-1.0, -kFiveGiB, 1e300, -1e300, std::nan(""), std::numeric_limits<double>::infinity()}) {
    Set(stream, "Position", bad);
    Set(stream, "Length", bad);
    EXPECT_EQ(Number(stream, "Position"), 3.0) << bad;
    EXPECT_EQ(Number(stream, "Length"), 10.0) << bad;
  }
  // INT32_MIN stands beside -1 because it has no positive counterpart: negating it overflows.
  for (int32_t count : {0, -1, INT32_MIN}) {
    EXPECT_TRUE(Call(stream, "Read", {count}).isNil());
    EXPECT_TRUE(Call(stream, "ReadBlock", {count}).isNil());
    Call(stream, "WriteBlock", {host().memoryBlock(4), count});
  }
  // Nil data is passed over like an empty write: no exception, no bytes and no move.
  Call(stream, "Write", {Value::nil()});
  Call(stream, "WritePString", {Value::nil()});
  Call(stream, "WriteBlock", {Value::nil(), 4});
  Call(stream, "WriteBlock", {host().newObject("MemoryBlock"), 4});  // a memoryblock without bytes
  EXPECT_EQ(FileBytes(path), "0123456789");
  EXPECT_EQ(Number(stream, "Position"), 3.0);
}

TEST_F(LargeStreamTest, WriteBlockOfUnknownSizeTakesTheCountAsGiven) {
  const std::string path = tree_.path("unknown");
  Value stream = Create(path);
  ObjectRef block = host().memoryBlock(6);
  std::memcpy(host().memoryBlockBytes(block), "abcdef", 6);
  // Index 9 of 32-bit words is byte offset 36 in the block object. With -1 there nothing limits
  // the count, so the 4 passed below has to stay within the six bytes really allocated.
  reinterpret_cast<int32_t*>(block.get())[9] = -1;  // the host's size word: not known
  Call(stream, "WriteBlock", {block, 4});
  // The true size goes back before the block leaves scope, so the host releases it in the state in
  // which it made it.
  reinterpret_cast<int32_t*>(block.get())[9] = 6;
  EXPECT_EQ(FileBytes(path), "abcd");
}

TEST_F(LargeStreamTest, WriterHoldsTheFileAlone) {
  const std::string path = File("shared", "data");
  Value writer = Open(path, true);
  ASSERT_FALSE(writer.isNil());
  EXPECT_TRUE(Open(path, false).isNil());
  EXPECT_TRUE(Open(path, true).isNil());
  EXPECT_TRUE(Create(path).isNil());
  Call(writer, "Close");
  // Closing a second time must do nothing.
  Call(writer, "Close");

  // Opens although the writer object still exists, which shows that Close itself gives up the file
  // and not just the object's destruction.
  Value reader = Open(path, false);
  ASSERT_FALSE(reader.isNil());
  Value secondReader = Open(path, false);  // readers share
  EXPECT_FALSE(secondReader.isNil());
  // Sharing among readers does not extend to writers: while a reader is open, opening for writing
  // gives nil.
  EXPECT_TRUE(Open(path, true).isNil());
  EXPECT_EQ(FileBytes(path), "data");  // a refused create leaves the file alone
}

TEST_F(LargeStreamTest, ReadOnlyStreamWritesNothing) {
  const std::string path = File("readonly", "abcdef");
  Value stream = Open(path, false);
  EXPECT_FALSE(Flag(stream, "CanWrite"));
  Write(stream, "zz");
  Call(stream, "WriteLong", {1});
  // Cutting counts as writing too. The refused calls must also leave the position at 0, or the
  // Read below would miss the first bytes.
  Set(stream, "Length", 2.0);
  EXPECT_EQ(FileBytes(path), "abcdef");
  EXPECT_EQ(Number(stream, "Position"), 0.0);
  EXPECT_EQ(Call(stream, "Read", {6}).text(), "abcdef");
  // The variable stays in scope, so the file has to be closed by hand before it can be opened for
  // writing.
  Call(stream, "Close");

  EXPECT_TRUE(Flag(Open(path, true), "CanWrite"));
  EXPECT_TRUE(Flag(Create(tree_.path("new")), "CanWrite"));
}

TEST_F(LargeStreamTest, CreateReplacesAnExistingFile) {
  const std::string path = File("old", "old contents");
  Value stream = Create(path);
  ASSERT_FALSE(stream.isNil());
  EXPECT_EQ(Number(stream, "Length"), 0.0);
  // Position and length are both 0, so a new stream is at its end from the start.
  EXPECT_TRUE(Flag(stream, "EOF"));
  EXPECT_EQ(FileBytes(path), "");
}

TEST_F(LargeStreamTest, WhatCannotBeOpenedGivesNil) {
  const std::string file = File("present", "x");
  tree_.folder("folder");
  // Neither a folder nor an empty path can be opened, whether for reading or for writing.
  for (const std::string& path : {tree_.path("missing"), tree_.path("folder"), std::string()}) {
    EXPECT_TRUE(Open(path, false).isNil()) << "'" << path << "'";
    EXPECT_TRUE(Open(path, true).isNil()) << "'" << path << "'";
  }
  // Folders missing from the path are not made along with the file.
  EXPECT_TRUE(Create(tree_.path("no/such/folder/file")).isNil());
  EXPECT_TRUE(Create(tree_.path("folder")).isNil());
}

TEST_F(LargeStreamTest, NamesOutsideAsciiOpenByTheirWidePath) {
  // The name is written as UTF-8 bytes. The literal is split before the e, which is a hex digit
  // and would be taken into the escape \x9F.
  const std::string path = tree_.path("gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC.bin");
  {
    Value stream = Create(path);
    ASSERT_FALSE(stream.isNil());
    Write(stream, "wide");
  }
  EXPECT_EQ(FileBytes(path), "wide");
  EXPECT_EQ(Call(Open(path, false), "Read", {10}).text(), "wide");
}

// A Linux name holding a character Windows names cannot hold ("a*" beside "a") is the
// program's with U+F000 plus that character, as a listing shows it, and is opened, written
// and measured as that file alone, never taken as a pattern.
TEST_F(LargeStreamTest, NameHoldingAWildcardIsThatFileAlone) {
  File("a", "1");
  File("a*", "22");
  const std::string shown = tree_.path(u8"a\uF02A");
  EXPECT_EQ(Call(Open(shown, false), "Read", {10}).text(), "22");
  EXPECT_EQ(Number(Open(shown, false), "Length"), 2.0);
  const Value item(host().folderItem(shown));
  for (const char* query : {"LogicalFileDataLengthKZV", "PhysicalFileTotalLengthKZV", "CompressedFileLengthKZV"}) {
    EXPECT_EQ(Call(item, query).number(), 2.0) << query;
  }
  Write(Open(shown, true), "333");
  host().failEntry("REALConvertString");  // by the path's own characters too
  EXPECT_EQ(Call(Open(shown, false), "Read", {10}).text(), "333");
  EXPECT_EQ(FileBytes(tree_.path("a")), "1");

  Write(Create(tree_.path(u8"new\uF03F")), "made");
  EXPECT_EQ(FileBytes(tree_.path("new?")), "made");
}

TEST_F(LargeStreamTest, CreateFallsBackWhenKernelLacksTheWideFunctionByName) {
  // With the name gone from the exports, Create has to reach the file through CreateFileA.
  ASSERT_TRUE(win32test::removeExport("KERNEL32", "CreateFileW"));
  const std::string path = tree_.path("fallback");
  {
    Value stream = Create(path);
    ASSERT_FALSE(stream.isNil());
    Write(stream, "by CreateFileA");
  }
  EXPECT_EQ(FileBytes(path), "by CreateFileA");
  EXPECT_FALSE(Open(path, true).isNil());  // opening uses the imported function
  // The export has to return before the last Create, which shows that the earlier fallback leaves
  // creating usable.
  ASSERT_TRUE(win32test::restoreExport("KERNEL32", "CreateFileW"));
  EXPECT_FALSE(Create(tree_.path("later")).isNil());
}

TEST_F(LargeStreamTest, WithoutAWidePathTheCharactersAreUsed) {
  const std::string path = File("narrow", "n");
  // With the conversion failing there is no wide path, yet Open must still reach the file by its
  // plain characters; the same is then asked of Create.
  host().failEntry("REALConvertString");
  EXPECT_EQ(Call(Open(path, false), "Read", {1}).text(), "n");
  host().failEntry("REALConvertString");
  EXPECT_FALSE(Create(tree_.path("narrow-new")).isNil());
}

TEST_F(LargeStreamTest, OpenWithoutAnObjectClosesTheFile) {
  const std::string path = File("objectless", "x");
  // Counted before the first Open, so that a handle left behind by either failed attempt shows up
  // as a difference.
  const size_t handles = win32test::openHandles();
  host().failEntry("PluginNewInstance", 1);
  host().failEntry("PluginNewInstance", 2);
  EXPECT_TRUE(Open(path, true).isNil());  // wide and narrow attempts both fail
  EXPECT_EQ(win32test::openHandles(), handles);
  // Now just the first attempt fails. The second can succeed only if the first has let go of the
  // file, since a writer excludes other openings.
  host().failEntry("PluginNewInstance", 1);
  EXPECT_FALSE(Open(path, true).isNil());  // the narrow attempt succeeds
}

TEST_F(LargeStreamTest, StreamWithoutAFile) {
  const std::string path = File("closed", "abc");
  Value opened = Open(path, true);
  Call(opened, "Close");
  Value made(host().newObject("LargeBinaryStreamKZV"));
  Value resource(host().newObject("ResStreamKZV"));
  // Three ways to have no file: closed again, made directly by the host, and made from the
  // subclass ResStreamKZV. All three must answer alike, with zeros and nil and without an
  // exception.
  for (const Value& stream : {opened, made, resource}) {
    EXPECT_TRUE(Flag(stream, "EOF"));
    EXPECT_EQ(Number(stream, "Length"), 0.0);
    EXPECT_EQ(Number(stream, "Position"), 0.0);
    // Ignored rather than stored: the position must still read 0 afterwards.
    Set(stream, "Position", 2.0);
    Set(stream, "Length", 2.0);
    EXPECT_EQ(Number(stream, "Position"), 0.0);
    for (const char* method : {"ReadByte", "ReadShort", "ReadLong"}) EXPECT_EQ(Call(stream, method).integer(), 0);
    EXPECT_TRUE(Call(stream, "Read", {2}).isNil());
    EXPECT_TRUE(Call(stream, "ReadBlock", {2}).isNil());
    EXPECT_TRUE(Call(stream, "ReadPString").isNil());
    Write(stream, "zz");
    Call(stream, "WriteLong", {1});
    Call(stream, "Close");
  }
  // Close does not reset CanWrite, so it tells how the stream was opened and not whether writing
  // is possible now.
  EXPECT_TRUE(Flag(opened, "CanWrite"));  // it was opened for writing
  EXPECT_FALSE(Flag(made, "CanWrite"));
  EXPECT_EQ(FileBytes(path), "abc");
}

TEST_F(LargeStreamTest, FlagsAreKept) {
  // Made without a file, since the flags are kept in the object and can be set before or without
  // opening.
  Value stream(host().newObject("LargeBinaryStreamKZV"));
  EXPECT_FALSE(Flag(stream, "NoCache"));
  EXPECT_FALSE(Flag(stream, "LittleEndian"));
  Set(stream, "NoCache", true);
  Set(stream, "LittleEndian", true);
  EXPECT_TRUE(Flag(stream, "NoCache"));
  EXPECT_TRUE(Flag(stream, "LittleEndian"));
  // The host refuses to set a read-only property and throws, unlike the stream's own methods,
  // which ignore what they cannot do.
  EXPECT_THROW(Set(stream, "CanWrite", true), rbhost::HostError);  // read-only
  EXPECT_THROW(Set(stream, "EOF", true), rbhost::HostError);
}

TEST_F(LargeStreamTest, DestructionClosesTheFile) {
  const std::string path = File("dropped", "x");
  const size_t handles = win32test::openHandles();
  // The temporary is destroyed at the end of this statement, and no Close is called. If its handle
  // stayed open, the count would differ and the second Open for writing would give nil.
  EXPECT_FALSE(Open(path, true).isNil());  // the program keeps no reference
  EXPECT_EQ(win32test::openHandles(), handles);
  EXPECT_FALSE(Open(path, true).isNil());
}

TEST_F(LargeStreamTest, FileQueries) {
  const std::string path = File("queried", std::string(1234, 'q'));
  Value item(host().folderItem(path));
  for (const char* query : {"PhysicalFileDataLengthKZV", "LogicalFileDataLengthKZV", "PhysicalFileTotalLengthKZV",
                            "LogicalFileTotalLengthKZV"}) {
    // The physical lengths are the exact byte count as well, not rounded up to the units in which
    // a disk allots space.
    EXPECT_EQ(Call(item, query).number(), 1234.0) << query;
  }
  EXPECT_FALSE(Call(item, "IsCompressedFileKZV").boolean());
  EXPECT_FALSE(Call(item, "IsEncryptedFileKZV").boolean());
  EXPECT_EQ(Call(item, "CompressedFileLengthKZV").number(), 1234.0);

  // A missing file, and an item without a path.
  for (const std::string& missing : {tree_.path("missing"), std::string()}) {
    // Nothing to look at gives 0 and false, so a caller cannot tell a missing file from an empty
    // one by these answers.
    Value nowhere(host().folderItem(missing));
    for (const char* query : {"PhysicalFileDataLengthKZV", "LogicalFileTotalLengthKZV", "CompressedFileLengthKZV"}) {
      EXPECT_EQ(Call(nowhere, query).number(), 0.0) << query << " '" << missing << "'";
    }
    EXPECT_FALSE(Call(nowhere, "IsCompressedFileKZV").boolean());
    EXPECT_FALSE(Call(nowhere, "IsEncryptedFileKZV").boolean());
  }
}

TEST_F(LargeStreamTest, ResourceForksAndOtherMissingFeaturesAnswerFixedValues) {
  const std::string path = File("forks", "contents");
  Value item(host().folderItem(path));
  EXPECT_EQ(Call(item, "PhysicalFileResLengthKZV").number(), 0.0);
  EXPECT_EQ(Call(item, "LogicalFileResLengthKZV").number(), 0.0);
  EXPECT_TRUE(Call(item, "OpenAsResStreamKZV", {true}).isNil());
  EXPECT_TRUE(Call(item, "CreateResStreamKZV", {Bytes("TEXT"), Bytes("ttxt")}).isNil());
  // Both delete methods do nothing; even the one naming the data fork must leave the contents in
  // place.
  Call(item, "DeleteResourceForkKZV");
  Call(item, "DeleteDataForkKZV");
  EXPECT_EQ(FileBytes(path), "contents");

  Value stream = Open(path, true);
  Call(stream, "Flush");
  // Allocate reserves nothing and answers 0, so the length stays at the 8 bytes of the text above.
  EXPECT_EQ(Call(stream, "Allocate", {1e6, 0}).number(), 0.0);
  EXPECT_EQ(Number(stream, "Length"), 8.0);
}

TEST_F(LargeStreamTest, RegistersAsDeclared) {
  const rbhost::ClassInfo* cls = host().registry().findClass("LargeBinaryStreamKZV");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->dataSize, 16u);
  EXPECT_EQ(cls->flags, 4u);
  EXPECT_NE(cls->constructor, nullptr);
  EXPECT_NE(cls->destructor, nullptr);
  struct Property {
    const char* name;
    const char* type;
    bool readOnly;
  };
  const Property properties[] = {{"CanWrite", "Boolean", true}, {"NoCache", "Boolean", false},
                                 {"LittleEndian", "Boolean", false}, {"EOF", "Boolean", true},
                                 {"Length", "Double", false}, {"Position", "Double", false}};
  ASSERT_EQ(cls->properties.size(), std::size(properties));
  for (size_t i = 0; i < std::size(properties); ++i) {
    const rbhost::PropertyInfo& p = cls->properties[i];
    EXPECT_EQ(p.name, properties[i].name);
    EXPECT_EQ(p.type.name, properties[i].type);
    EXPECT_EQ(p.readOnly(), properties[i].readOnly) << p.name;
    EXPECT_FALSE(p.directRead() || p.directWrite()) << p.name;
    EXPECT_EQ(p.param, 0u);
    EXPECT_EQ(p.flags, 6u);
  }
  const char* methods[] = {
      "Flush",
      "Close",
      "ReadBlock(count as integer) as memoryblock",
      "WriteBlock(data as memoryblock,count as integer)",
      "Read(count as integer) as string",
      "Write(data as string)",
      "ReadByte as Integer",
      "WriteByte(data as Integer)",
      "ReadLong as Integer",
      "WriteLong(data as Integer)",
      "ReadShort as Integer",
      "WriteShort(data as Integer)",
      "ReadPString as string",
      "WritePString(data as string)",
      "Allocate(count as double, flags as integer) as double",
  };
  ASSERT_EQ(cls->methods.size(), std::size(methods));
  for (size_t i = 0; i < std::size(methods); ++i) {
    EXPECT_EQ(cls->methods[i].declaration.text, methods[i]);
    EXPECT_EQ(cls->methods[i].flags, 4u);
  }

  const rbhost::ClassInfo* resource = host().registry().findClass("ResStreamKZV");
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->super, cls);
  EXPECT_EQ(resource->dataSize, 0u);
  EXPECT_EQ(resource->flags, 4u);
  EXPECT_TRUE(resource->properties.empty() && resource->methods.empty());

  const char* extensions[] = {
      "PhysicalFileDataLengthKZV as double", "LogicalFileDataLengthKZV as double",
      "PhysicalFileResLengthKZV as double", "LogicalFileResLengthKZV as double",
      "PhysicalFileTotalLengthKZV as double", "LogicalFileTotalLengthKZV as double",
      "OpenAsLargeBinaryStreamKZV(write as Boolean) as LargeBinaryStreamKZV",
      "CreateLargeBinaryStreamKZV(MacType as string, MacCreator as string) as LargeBinaryStreamKZV",
      "IsCompressedFileKZV as boolean", "IsEncryptedFileKZV as boolean", "CompressedFileLengthKZV as double",
      "OpenAsResStreamKZV(write as Boolean) as ResStreamKZV",
      "CreateResStreamKZV(MacType as string, MacCreator as string) as ResStreamKZV", "DeleteResourceForkKZV",
      "DeleteDataForkKZV",
  };
  const rbhost::ClassInfo* folderItem = host().registry().findClass("folderitem");
  ASSERT_EQ(folderItem->extensions.size(), std::size(extensions));
  for (size_t i = 0; i < std::size(extensions); ++i) {
    EXPECT_EQ(folderItem->extensions[i].declaration.text, extensions[i]);
    EXPECT_EQ(folderItem->extensions[i].flags, 4u);
  }
}

TEST_F(LargeStreamTest, OlderHostWithoutPathConversion) {
  // Comes first, so that the items and streams used below belong to the restarted host.
  Restart(4.5);  // 12-byte method records, paths as the host gives them
  const std::string path = File("old host", "abc");
  EXPECT_EQ(Call(Open(path, false), "Read", {3}).text(), "abc");
  EXPECT_EQ(Call(host().folderItem(path), "LogicalFileDataLengthKZV").number(), 3.0);
}

}  // namespace
