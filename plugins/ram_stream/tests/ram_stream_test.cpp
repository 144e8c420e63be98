// RamStreamKZV and CreateRamStreamKZV: growth, byte orders, short reads, bad input and
// failing memory, through the substitute host.
#include <win32_test_control.h>

#include <cstring>
#include <iterator>

#include "ram_stream_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

TEST_F(RamStreamTest, CreateChoosesTheFirstBufferSize) {
  struct Case {
    int32_t guess;
    int32_t memoryUsed;
  };
  for (const Case& c :
       {Case{0, 32768}, Case{1, 32768}, Case{-7, 32768}, Case{2, 2}, Case{4, 4}, Case{100000, 100000}}) {
    ObjectRef stream = Create(c.guess);
    EXPECT_EQ(Int(stream, "MemoryUsed"), c.memoryUsed) << c.guess;
    EXPECT_EQ(Int(stream, "Length"), 0);
    EXPECT_EQ(Int(stream, "Position"), 0);
    EXPECT_TRUE(Flag(stream, "EOF"));
    EXPECT_FALSE(Flag(stream, "LittleEndian"));
  }
}

TEST_F(RamStreamTest, IntegersInBothByteOrders) {
  struct Case {
    const char* write;
    const char* read;
    int32_t value;
    bool littleEndian;
    std::string bytes;
    int32_t readBack;
  };
  // The expected bytes are built from plain literals, which end at the first zero byte. None of
  // these contains one; a case that did would need an explicit size.
  const Case cases[] = {
      {"WriteLong", "ReadLong", 0x01020304, false, "\x01\x02\x03\x04", 0x01020304},
      {"WriteLong", "ReadLong", 0x01020304, true, "\x04\x03\x02\x01", 0x01020304},
      {"WriteLong", "ReadLong", -2, false, "\xFF\xFF\xFF\xFE", -2},
      {"WriteShort", "ReadShort", 0x1234, false, "\x12\x34", 0x1234},
      {"WriteShort", "ReadShort", 0x1234, true, "\x34\x12", 0x1234},
      {"WriteShort", "ReadShort", 0x7FFFFFFE, false, "\xFF\xFE", -2},  // low 16 bits, sign-extended
      {"WriteShort", "ReadShort", 0xFFFE, true, "\xFE\xFF", -2},
      {"WriteByte", "ReadByte", 0x1FF, false, "\xFF", 255},  // low 8 bits, unsigned
      {"WriteByte", "ReadByte", -128, true, "\x80", 128},
  };
  for (const Case& c : cases) {
    ObjectRef stream = Create();
    Set(stream, "LittleEndian", c.littleEndian);
    Call(stream, c.write, {c.value});
    // Contents puts Position back, so the next check still sees where the write left it.
    EXPECT_EQ(Contents(stream), c.bytes) << c.write << " " << c.value;
    EXPECT_EQ(Int(stream, "Position"), static_cast<int32_t>(c.bytes.size()));
    Set(stream, "Position", 0);
    EXPECT_EQ(Call(stream, c.read).integer(), c.readBack) << c.read;
    EXPECT_TRUE(Flag(stream, "EOF"));
  }
}

TEST_F(RamStreamTest, LooksLeavePositionAlone) {
  ObjectRef stream = Create();
  // The literal is split after \x03 because a, b and c are hexadecimal digits and would otherwise
  // be read as part of the escape. The stream holds 03 61 62 63 FF FE, which works both as a
  // PString of length 3 and as big-endian integers.
  Write(stream, std::string("\x03" "abc\xFF\xFE", 6));
  Set(stream, "Position", 0);
  EXPECT_EQ(Call(stream, "LookByte").integer(), 3);
  EXPECT_EQ(Call(stream, "LookShort").integer(), 0x0361);
  EXPECT_EQ(Call(stream, "LookLong").integer(), 0x03616263);
  EXPECT_EQ(Call(stream, "Look", {2}).text(), "\x03" "a");
  // A count of 100 is cut to the 6 bytes between Position and Length.
  EXPECT_EQ(host().memoryBlockSize(Call(stream, "LookBlock", {100}).object()), 6);
  EXPECT_EQ(Call(stream, "LookPString").text(), "abc");
  EXPECT_EQ(Int(stream, "Position"), 0);

  EXPECT_EQ(Call(stream, "ReadPString").text(), "abc");
  // One length byte and three characters were consumed.
  EXPECT_EQ(Int(stream, "Position"), 4);
  // FF FE is 0xFFFE in big-endian order, and sign extension makes it -2.
  EXPECT_EQ(Call(stream, "ReadShort").integer(), -2);
  EXPECT_EQ(Int(stream, "Position"), 6);
}

TEST_F(RamStreamTest, ReadsGiveBytesTaggedAsRaw) {
  ObjectRef stream = Create();
  Write(stream, "hello");
  Set(stream, "Position", 1);
  Value text = Call(stream, "Read", {3});
  EXPECT_EQ(text.text(), "ell");
  EXPECT_EQ(host().stringEncoding(text.stringRef()), kREALEncodingUnknown);
  // The read above went from 1 to 4, so one byte of the five is left for a request of 10.
  Value block = Call(stream, "ReadBlock", {10});  // cut at Length
  ASSERT_FALSE(block.isNil());
  EXPECT_EQ(host().memoryBlockSize(block.object()), 1);
  EXPECT_EQ(host().memoryBlockBytes(block.object())[0], 'o');
  EXPECT_EQ(Int(stream, "Position"), 5);
}

TEST_F(RamStreamTest, ShortReadsAnswerNothingButConsumeWhatTheyFound) {
  struct Case {
    const char* method;
    int32_t moved;  // from Position 1 of 4 bytes
  };
  // Three bytes remain after Position 1, one too few for a long. Both calls answer 0, but the read
  // still moves over the three bytes it found.
  for (const Case& c : {Case{"ReadLong", 3}, Case{"LookLong", 0}}) {
    ObjectRef stream = Create();
    Write(stream, "\x01\x02\x03\x04");
    Set(stream, "Position", 1);
    EXPECT_EQ(Call(stream, c.method).integer(), 0) << c.method;
    EXPECT_EQ(Int(stream, "Position"), 1 + c.moved) << c.method;
  }
  ObjectRef stream = Create();
  // The explicit size of 4 keeps the leading zero byte, which would otherwise end the string at
  // once.
  Write(stream, std::string("\x00\x05" "ab", 4));
  Set(stream, "Position", 0);
  EXPECT_TRUE(Call(stream, "ReadPString").isNil());  // length byte 0: consumed, nil
  EXPECT_EQ(Int(stream, "Position"), 1);
  EXPECT_EQ(Call(stream, "ReadPString").text(), "ab");  // length 5, two bytes left
  EXPECT_EQ(Int(stream, "Position"), 4);
  EXPECT_TRUE(Call(stream, "ReadPString").isNil());
  // At the end there are no bytes to find, so unlike the short read above these leave Position at
  // 4.
  for (const char* method : {"ReadByte", "ReadShort", "ReadLong"}) EXPECT_EQ(Call(stream, method).integer(), 0);
  EXPECT_TRUE(Call(stream, "Read", {1}).isNil());
  EXPECT_TRUE(Call(stream, "ReadBlock", {1}).isNil());
  EXPECT_EQ(Int(stream, "Position"), 4);
}

TEST_F(RamStreamTest, WritesGrowTheBufferBeyondTheirEnd) {
  ObjectRef stream = Create(4);
  Write(stream, "0123456789");
  // Growth goes to the end of the write plus 32768, here 10 + 32768, whatever the old size was.
  EXPECT_EQ(Int(stream, "MemoryUsed"), 32778);
  EXPECT_EQ(Int(stream, "Length"), 10);
  EXPECT_EQ(Contents(stream), "0123456789");
  Set(stream, "Position", 2);
  Write(stream, "ab");  // inside the data: Length stays
  EXPECT_EQ(Contents(stream), "01ab456789");
  EXPECT_EQ(Int(stream, "MemoryUsed"), 32778);

  Set(stream, "Position", 40000);  // beyond the end: the write lands there
  Call(stream, "WriteByte", {7});
  EXPECT_EQ(Int(stream, "Length"), 40001);
  EXPECT_EQ(Int(stream, "MemoryUsed"), 40001 + 32768);
  // The write moved Position to 40001. The bytes from 10 to 39999 have no defined value, so only
  // the written one is checked.
  Set(stream, "Position", 40000);
  EXPECT_EQ(Call(stream, "ReadByte").integer(), 7);
}

TEST_F(RamStreamTest, LengthCutsOrGrows) {
  ObjectRef stream = Create();
  Write(stream, "0123456789");
  Set(stream, "Length", 5);
  EXPECT_EQ(Int(stream, "Length"), 5);
  EXPECT_EQ(Int(stream, "Position"), 10);  // beyond the end now: reads take nothing
  EXPECT_TRUE(Flag(stream, "EOF"));
  EXPECT_TRUE(Call(stream, "Read", {1}).isNil());
  EXPECT_EQ(Contents(stream), "01234");

  // The new length needs a larger buffer, 100000 + 32768 bytes. Position is still 10, which is
  // before the end again, so EOF turns false. Only the first five bytes are compared, because
  // those after them have no promised value.
  Set(stream, "Length", 100000);
  EXPECT_EQ(Int(stream, "Length"), 100000);
  EXPECT_EQ(Int(stream, "MemoryUsed"), 132768);
  EXPECT_FALSE(Flag(stream, "EOF"));
  EXPECT_EQ(Contents(stream).substr(0, 5), "01234");

  Set(stream, "Length", -3);  // no negative length
  EXPECT_EQ(Int(stream, "Length"), 0);
  // Setting Length to 0 gives no memory back; only MemoryUsed shrinks the buffer.
  EXPECT_EQ(Int(stream, "MemoryUsed"), 132768);
}

TEST_F(RamStreamTest, LengthNoBufferCanReachIsRefused) {
  // 2^31 - 1 plus the growth room does not fit in a block: the stream stays as it was,
  // and no byte that was never written becomes part of it.
  for (int32_t length : {int32_t{2147483647}, int32_t{2147483647 - 32768 + 1}}) {
    ObjectRef stream = Create();
    Write(stream, "abc");
    Set(stream, "Length", length);
    EXPECT_EQ(Int(stream, "Length"), 3) << length;
    EXPECT_EQ(Int(stream, "MemoryUsed"), 32768) << length;
    EXPECT_EQ(Contents(stream), "abc") << length;
  }
}

TEST_F(RamStreamTest, MemoryUsedBelowLengthCutsTheData) {
  ObjectRef stream = Create();
  Write(stream, std::string(1000, 'x'));
  Set(stream, "MemoryUsed", 100);
  EXPECT_EQ(Int(stream, "MemoryUsed"), 100);
  EXPECT_EQ(Int(stream, "Length"), 100);
  // Cutting the buffer lowers Length with it but leaves Position, which now lies beyond the data
  // and has to be set before the next read.
  EXPECT_EQ(Int(stream, "Position"), 1000);
  EXPECT_EQ(Contents(stream), std::string(100, 'x'));
  Set(stream, "Position", 50);
  // From 50 with Length 100, only 50 of the 1000 bytes asked for exist. Position ends at 100,
  // exactly at the end of the buffer, so the two bytes written next force it to grow.
  EXPECT_EQ(Call(stream, "Read", {1000}).text(), std::string(50, 'x'));
  Write(stream, "yz");  // past the buffer's end: it grows again
  EXPECT_EQ(Int(stream, "Length"), 102);
  EXPECT_EQ(Int(stream, "MemoryUsed"), 102 + 32768);

  Set(stream, "MemoryUsed", 0);  // an empty buffer still takes writes
  EXPECT_EQ(Int(stream, "Length"), 0);
  // Position is still 102 from the write above. Without this the three bytes would land there, and
  // Length would become 105 with a gap in front.
  Set(stream, "Position", 0);
  Write(stream, "abc");
  EXPECT_EQ(Contents(stream), "abc");
  Set(stream, "MemoryUsed", 64);  // growing keeps the data
  EXPECT_EQ(Contents(stream), "abc");
}

TEST_F(RamStreamTest, BadArgumentsDoNothing) {
  ObjectRef stream = Create();
  Write(stream, "abcd");
  Set(stream, "Position", 0);
  for (int32_t count : {0, -1, INT32_MIN}) {
    EXPECT_TRUE(Call(stream, "Read", {count}).isNil());
    EXPECT_TRUE(Call(stream, "LookBlock", {count}).isNil());
    // The block does hold 4 bytes, so the count alone is what keeps anything from being written.
    Call(stream, "WriteBlock", {host().memoryBlock(4), count});
  }
  Call(stream, "Write", {Value::nil()});
  Call(stream, "WritePString", {Value::nil()});
  Call(stream, "WriteBlock", {Value::nil(), 4});
  Call(stream, "WriteBlock", {host().newObject("MemoryBlock"), 4});  // a memoryblock without bytes
  EXPECT_EQ(Contents(stream), "abcd");
  EXPECT_EQ(Int(stream, "Position"), 0);

  Set(stream, "Position", -1);  // nothing is read or written before the start
  EXPECT_EQ(Call(stream, "ReadByte").integer(), 0);
  EXPECT_TRUE(Call(stream, "Read", {2}).isNil());
  Call(stream, "WriteLong", {1});
  EXPECT_EQ(Int(stream, "Position"), -1);
  // Position plus count no longer fits in 32 bits here, for the read and for the write. Both have
  // to be turned down without moving Position or giving up the buffer.
  Set(stream, "Position", INT32_MAX);  // nor at an offset no buffer can reach
  EXPECT_TRUE(Call(stream, "Read", {INT32_MAX}).isNil());
  Write(stream, "zz");
  Set(stream, "Length", INT32_MAX);  // refused: no buffer reaches it
  EXPECT_EQ(Int(stream, "Position"), INT32_MAX);
  EXPECT_EQ(Int(stream, "Length"), 4);
  EXPECT_EQ(Contents(stream).substr(0, 4), "abcd");  // nothing lost
}

TEST_F(RamStreamTest, WriteBlockTakesNoMoreThanTheBlockHolds) {
  ObjectRef block = host().memoryBlock(4);
  std::memcpy(host().memoryBlockBytes(block), "wxyz", 4);
  ObjectRef stream = Create();
  Call(stream, "WriteBlock", {block, 2});
  // The count of 1000 is cut to the 4 bytes of the block, so the stream gets wx and then wxyz.
  Call(stream, "WriteBlock", {block, 1000});
  EXPECT_EQ(Contents(stream), "wxwxyz");

  // A block whose size the host does not know (-1 in the size word): the count is taken
  // as given.
  reinterpret_cast<int32_t*>(block.get())[9] = -1;
  Call(stream, "WriteBlock", {block, 3});
  EXPECT_EQ(Contents(stream), "wxwxyzwxy");
  reinterpret_cast<int32_t*>(block.get())[9] = 4;
}

TEST_F(RamStreamTest, WriteBlockOnAHostWithoutBlockSizes) {
  // With the size entry removed from the host, the count is again the only limit, and 5 stays
  // within the 8 bytes of the block.
  Restart(5.9, [](rbhost::Host& h) { h.removeEntry("memoryBlockGetSize"); });
  ObjectRef block = host().memoryBlock(8);
  std::memcpy(host().memoryBlockBytes(block), "abcdefgh", 8);
  ObjectRef stream = Create();
  Call(stream, "WriteBlock", {block, 5});
  EXPECT_EQ(Contents(stream), "abcde");
}

TEST_F(RamStreamTest, PStringsCarryTheHostLengthByte) {
  ObjectRef stream = Create();
  Call(stream, "WritePString", {Bytes("hi")});
  Call(stream, "WritePString", {Bytes(std::string(300, 'q'))});  // the host keeps 255 there
  // The first string takes 1 + 2 bytes. The second is cut from 300 to 255 characters and takes 1 +
  // 255.
  EXPECT_EQ(Int(stream, "Length"), 3 + 256);
  // The fourth byte is the length byte of the second string, 255.
  EXPECT_EQ(Contents(stream).substr(0, 4), "\x02hi\xFF");
  Set(stream, "Position", 0);
  EXPECT_EQ(Call(stream, "ReadPString").text(), "hi");
  EXPECT_EQ(Call(stream, "ReadPString").text(), std::string(255, 'q'));
  EXPECT_TRUE(Flag(stream, "EOF"));
}

TEST_F(RamStreamTest, ClosedStreamKeepsItsNumbersAndDoesNothing) {
  ObjectRef stream = Create();
  Write(stream, "abcdef");
  Set(stream, "Position", 3);
  Call(stream, "Close");
  // The second call finds the buffer already null and returns before touching anything.
  Call(stream, "Close");
  // Position is 0 and Length still 6, so comparing them would say there is more to read; the
  // missing buffer is what makes EOF true.
  EXPECT_TRUE(Flag(stream, "EOF"));
  EXPECT_EQ(Int(stream, "Position"), 0);
  EXPECT_EQ(Int(stream, "Length"), 6);
  EXPECT_EQ(Int(stream, "MemoryUsed"), 32768);
  for (const char* method : {"ReadByte", "LookShort", "ReadLong"}) EXPECT_EQ(Call(stream, method).integer(), 0);
  for (const char* method : {"ReadPString", "LookPString"}) EXPECT_TRUE(Call(stream, method).isNil());
  EXPECT_TRUE(Call(stream, "Read", {3}).isNil());
  EXPECT_TRUE(Call(stream, "ReadBlock", {3}).isNil());
  Write(stream, "x");
  // Both setters return early without a buffer. A closed stream cannot be opened again by giving
  // it a size.
  Set(stream, "Length", 100);
  Set(stream, "MemoryUsed", 100);
  EXPECT_EQ(Int(stream, "Length"), 6);
  EXPECT_EQ(Int(stream, "MemoryUsed"), 32768);
  EXPECT_EQ(Int(stream, "Position"), 0);
}

TEST_F(RamStreamTest, StreamMadeWithNewHasNoBuffer) {
  // The class has no constructor, and allocation happens in CreateRamStreamKZV, so an object made
  // with New starts with zeroed fields and a null buffer. It then behaves as a closed stream does.
  ObjectRef stream = host().newObject("RamStreamKZV");
  EXPECT_TRUE(Flag(stream, "EOF"));
  Write(stream, "abc");
  Call(stream, "WriteLong", {5});
  Set(stream, "Length", 10);
  EXPECT_EQ(Int(stream, "Length"), 0);
  EXPECT_EQ(Int(stream, "MemoryUsed"), 0);
  EXPECT_EQ(Int(stream, "Position"), 0);
  EXPECT_TRUE(Call(stream, "Look", {3}).isNil());
  Call(stream, "Close");
}

TEST_F(RamStreamTest, BufferThatCannotBeHadIsDropped) {
  win32test::failCall("GlobalAlloc", 1);
  ObjectRef unbuffered = Create(100);
  ASSERT_TRUE(unbuffered);
  EXPECT_EQ(Int(unbuffered, "MemoryUsed"), 0);
  EXPECT_TRUE(Flag(unbuffered, "EOF"));
  Write(unbuffered, "abc");
  EXPECT_EQ(Int(unbuffered, "Length"), 0);

  ObjectRef stream = Create(4);
  Write(stream, "ab");
  win32test::failCall("GlobalAlloc", 1);
  Write(stream, "cdef");  // must grow, cannot
  EXPECT_TRUE(Flag(stream, "EOF"));
  EXPECT_EQ(Int(stream, "MemoryUsed"), 0);
  EXPECT_EQ(Int(stream, "Length"), 2);
  EXPECT_EQ(Int(stream, "Position"), 2);
  Write(stream, "gh");
  EXPECT_TRUE(Call(stream, "Look", {1}).isNil());
  EXPECT_EQ(win32test::liveGlobalBlocks(), 0u);  // the old block was freed
}

// A write whose buffer cannot be locked writes nothing: Length and Position stay, and no
// byte that was never written comes to be read.
TEST_F(RamStreamTest, WriteIntoABufferThatCannotBeLockedLeavesTheStream) {
  ObjectRef stream = Create(4);
  Write(stream, "ab");
  win32test::failCall("GlobalLock", 1);
  Write(stream, "cdefgh");  // grows the buffer, then cannot lock it
  EXPECT_EQ(Int(stream, "Length"), 2);
  EXPECT_EQ(Int(stream, "Position"), 2);
  Set(stream, "Position", 0);
  EXPECT_EQ(Call(stream, "Read", {10}).text(), "ab");
}

TEST_F(RamStreamTest, ResultThatCannotBeMadeLeavesTheBytes) {
  ObjectRef stream = Create();
  Write(stream, "abcd");
  Set(stream, "Position", 0);
  // The failure hits one call only, as the successful read at the end shows. Position moves only
  // once a result exists, so the same bytes can be read again after a failure.
  host().failEntry("REALBuildString");
  EXPECT_TRUE(Call(stream, "Read", {2}).isNil());
  host().failEntry("newMemoryBlock");
  EXPECT_TRUE(Call(stream, "ReadBlock", {2}).isNil());
  EXPECT_EQ(Int(stream, "Position"), 0);
  EXPECT_EQ(Call(stream, "Read", {2}).text(), "ab");
}

TEST_F(RamStreamTest, CreateWithoutAnObjectGivesNil) {
  // Without an object there are no fields to fill in, so the function returns before allocating a
  // buffer.
  host().failEntry("PluginNewInstance");
  EXPECT_TRUE(host().callGlobal("CreateRamStreamKZV", {0}).isNil());
}

TEST_F(RamStreamTest, DestructionFreesTheBuffer) {
  {
    ObjectRef stream = Create(1000);
    Write(stream, "abc");
    // The one live block is the stream's buffer. Leaving the inner scope drops the last reference,
    // and the destructor frees the block without a call to Close.
    EXPECT_EQ(win32test::liveGlobalBlocks(), 1u);
  }
  EXPECT_EQ(win32test::liveGlobalBlocks(), 0u);
}

TEST_F(RamStreamTest, RegistersAsDeclared) {
  const rbhost::ClassInfo* cls = host().registry().findClass("RamStreamKZV");
  ASSERT_NE(cls, nullptr);
  // The size of RamStreamFields, which the host has to reserve for each object.
  EXPECT_EQ(cls->dataSize, 20u);
  EXPECT_EQ(cls->flags, 0u);
  EXPECT_EQ(cls->constructor, nullptr);
  EXPECT_NE(cls->destructor, nullptr);

  struct Property {
    const char* name;
    const char* type;
    bool directRead, directWrite, readOnly;
    uint32_t param;
  };
  // The last column is the field's offset in RamStreamFields for the properties the host reads
  // directly. EOF is served by a function that ignores its parameter, so it has 0.
  const Property properties[] = {
      {"Position", "Integer", true, true, false, 0},    {"Length", "Integer", true, false, false, 4},
      {"MemoryUsed", "Integer", true, false, false, 8}, {"EOF", "Boolean", false, false, true, 0},
      {"LittleEndian", "Boolean", true, true, false, 16},
  };
  // This has to stop the test on a mismatch, since the loop indexes both lists by the same
  // counter.
  ASSERT_EQ(cls->properties.size(), std::size(properties));
  for (size_t i = 0; i < std::size(properties); ++i) {
    const rbhost::PropertyInfo& p = cls->properties[i];
    EXPECT_EQ(p.name, properties[i].name);
    EXPECT_EQ(p.type.name, properties[i].type);
    EXPECT_EQ(p.directRead(), properties[i].directRead) << p.name;
    EXPECT_EQ(p.directWrite(), properties[i].directWrite) << p.name;
    EXPECT_EQ(p.readOnly(), properties[i].readOnly) << p.name;
    EXPECT_EQ(p.param, properties[i].param) << p.name;
    EXPECT_EQ(p.flags, 0u);
  }

  // The comparison goes by index, so the order of the method table counts as well as the text. A
  // method added there needs its declaration at the same place here.
  const char* declarations[] = {
      "Close", "ReadBlock(count as integer) as memoryblock", "LookBlock(count as integer) as memoryblock",
      "WriteBlock(data as memoryblock,count as integer)", "Read(count as integer) as string",
      "Look(count as integer) as string", "Write(data as string)", "ReadByte as Integer", "LookByte as Integer",
      "WriteByte(data as Integer)", "ReadLong as Integer", "LookLong as Integer", "WriteLong(data as Integer)",
      "ReadShort as Integer", "LookShort as Integer", "WriteShort(data as Integer)", "ReadPString as string",
      "LookPString as string", "WritePString(data as string)",
  };
  ASSERT_EQ(cls->methods.size(), std::size(declarations));
  for (size_t i = 0; i < std::size(declarations); ++i) {
    EXPECT_EQ(cls->methods[i].declaration.text, declarations[i]);
    EXPECT_EQ(cls->methods[i].flags, 0u);
  }
  const auto& globals = host().registry().globals();
  ASSERT_EQ(globals.size(), 1u);
  EXPECT_EQ(globals[0].declaration.text, "CreateRamStreamKZV(guesssize as integer) as RamStreamKZV");
  EXPECT_EQ(globals[0].flags, 0u);
}

TEST_F(RamStreamTest, OlderHostsGetTheShortMethodRecords) {
  // Making a stream, calling a method with an argument and reading the result back shows that the
  // records given to this older host still lead to the right functions.
  Restart(5.8);
  ObjectRef stream = Create();
  Call(stream, "WriteShort", {0x0102});
  EXPECT_EQ(Contents(stream), "\x01\x02");
}

}  // namespace
