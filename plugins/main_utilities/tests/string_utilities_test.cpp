// Hash, four-character codes, encodings, string copies, XOR and objects by class name.
#include <win32_test_control.h>

#include <string>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

using StringUtilitiesTest = MainUtilitiesTest;

// "abc" and "ABC" share a hash, while the bytes C4 and E4 do not, though they too differ only in
// the bit 0x20 that separates small from capital ASCII letters.
TEST_F(StringUtilitiesTest, HashIgnoresTheCaseOfAsciiLettersOnly) {
  struct Case {
    std::string text;
    int32_t hash;
  };
  const Case cases[] = {
      {"", 1},  // arrives as nil
      {"abc", 4915},
      {"ABC", 4915},
      {"\xC4", 212},
      {"\xE4", 244},
      {"Hello, World! 0123456789", -1544667754},  // long enough for bits to rotate round
      {std::string("a\0b", 3), 4130},             // the length counts, not a NUL
  };
  for (const Case& c : cases) EXPECT_EQ(Global("GetHash32KZV", {Text(c.text)}).integer(), c.hash) << c.text;
}

// The first character lands in the highest byte. Short strings are filled up with spaces, so "ab"
// gives 61 62 20 20, and longer ones are cut after four characters. The two UTF-8 bytes of é
// become the single byte 8E, which leaves three spaces to fill.
TEST_F(StringUtilitiesTest, OSTypeFromString) {
  struct Case {
    std::string text;
    uint32_t code;
  };
  const Case cases[] = {
      {"TEXT", 0x54455854}, {"ab", 0x61622020}, {"", 0x20202020}, {"abcdef", 0x61626364},
      {"\xC3\xA9", 0x8E202020},  // é, converted to Mac Roman first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(Global("OSTypeFromStringKZV", {Text(c.text)}).integer()), c.code) << c.text;
  }
  // Five cases but four conversions: the empty text arrives as nil and is answered with four
  // spaces without asking the host.
  EXPECT_EQ(host().entryCalls("REALConvertString"), 4);  // not for nil
}

TEST_F(StringUtilitiesTest, OSTypeTakesTheBytesAsTheyAreWithoutConversion) {
  // Before 5.0 there is no conversion; from 5.0 a string that cannot be converted is
  // taken as it is.
  host().failEntry("REALConvertString");
  // Unconverted, é still counts as two bytes, C3 and A9, so only two spaces follow.
  EXPECT_EQ(static_cast<uint32_t>(Global("OSTypeFromStringKZV", {Text("\xC3\xA9")}).integer()), 0xC3A92020u);
  EXPECT_EQ(static_cast<uint32_t>(Global("OSTypeFromStringKZV", {Text("raw\xFF", 0xFFFF)}).integer()), 0x726177FFu);

  // The calls are counted afresh after the restart, so the zero below speaks for the older host
  // alone.
  Restart(4.5);
  EXPECT_EQ(static_cast<uint32_t>(Global("OSTypeFromStringKZV", {Text("\xC3\xA9")}).integer()), 0xC3A92020u);
  EXPECT_EQ(host().entryCalls("REALConvertString"), 0);
}

// The reverse of OSTypeFromStringKZV, highest byte first. The result has four characters even
// where bytes are zero. A byte above 7F, such as the A9 in the second case, makes the encoding Mac
// Roman; otherwise it is ASCII.
TEST_F(StringUtilitiesTest, StringFromOSType) {
  struct Case {
    uint32_t code;
    std::string text;
    uint32_t encoding;
  };
  const Case cases[] = {
      {0x54455854, "TEXT", kREALEncodingASCII},
      {0x54A95854, "T\xA9XT", kREALEncodingMacRoman},
      {0x41000042, std::string("A\0\0B", 4), kREALEncodingASCII},
      {0, std::string(4, '\0'), kREALEncodingASCII},
  };
  for (const Case& c : cases) {
    Value s = Global("StringFromOSTypeKZV", {static_cast<int32_t>(c.code)});
    EXPECT_EQ(s.text(), c.text) << std::hex << c.code;
    EXPECT_EQ(EncodingOf(s), c.encoding) << std::hex << c.code;
  }
  host().failEntry("REALBuildString");
  EXPECT_TRUE(Global("StringFromOSTypeKZV", {0x54455854}).isNil());
}

// Setting the encoding changes the tag on the string passed in and leaves its bytes as they are;
// nothing is converted and no new string is returned.
TEST_F(StringUtilitiesTest, EncodingTags) {
  Value s = Text("abc", kREALEncodingUTF8);
  EXPECT_EQ(static_cast<uint32_t>(Global("GetEncodingOfStringKZV", {s}).integer()), kREALEncodingUTF8);
  Global("SetEncodingOfStringKZV", {s, static_cast<int32_t>(kREALEncodingASCII)});
  EXPECT_EQ(EncodingOf(s), kREALEncodingASCII);
  EXPECT_EQ(s.text(), "abc");

  EXPECT_EQ(Global("GetEncodingOfStringKZV", {Value::nil()}).integer(), 0);
  Global("SetEncodingOfStringKZV", {Value::nil(), 0x0600});
  // One call each, from the lines with a real string: nil is dealt with before the host is asked.
  EXPECT_EQ(host().entryCalls("REALGetStringEncoding"), 1);
  EXPECT_EQ(host().entryCalls("REALSetStringEncoding"), 1);
}

// The NUL and the byte FF show that the copy goes by length and takes raw bytes. The references
// must differ, since handing back the same string would pass the other checks.
TEST_F(StringUtilitiesTest, CloneStringKeepsBytesAndEncoding) {
  Value original = Text(std::string("x\0y\xFF", 4), kREALEncodingWindowsLatin1);
  Value copy = Global("CloneStringKZV", {original});
  ASSERT_FALSE(copy.isNil());
  EXPECT_NE(copy.stringRef(), original.stringRef());
  EXPECT_EQ(copy.text(), original.text());
  EXPECT_EQ(EncodingOf(copy), kREALEncodingWindowsLatin1);
  EXPECT_TRUE(Global("CloneStringKZV", {Value::nil()}).isNil());
}

// The low byte of the value is applied to each byte of a whole group of four. With 1, "ABCD"
// becomes "@CBE" and the two letters left over stay as they are; 257 is 0x101 and does the same,
// and -1 gives FF, which flips every bit.
TEST_F(StringUtilitiesTest, XorChangesWholeGroupsOfFourOnly) {
  struct Case {
    std::string text;
    int32_t value;
    std::string expected;
  };
  const Case cases[] = {
      {"ABCDEF", 1, "@CBEEF"},
      {"ABCDEF", 257, "@CBEEF"},  // only the low byte counts
      {"ABCDEFGHI", 0x20, "abcdefghI"},
      {"ABC", 0x20, "ABC"},  // no whole group
      {std::string("\xFF\x00\x0F\xF0", 4), -1, std::string("\x00\xFF\xF0\x0F", 4)},
  };
  for (const Case& c : cases) {
    Value result = Global("BitwiseXORStringBytesKZV", {Text(c.text), c.value});
    EXPECT_EQ(result.text(), c.expected) << c.text << " " << c.value;
    EXPECT_EQ(EncodingOf(result), kREALEncodingUnknown);
    // XOR undoes itself, and the same leftover bytes are skipped both times, so a second pass
    // restores the text.
    EXPECT_EQ(Global("BitwiseXORStringBytesKZV", {result, c.value}).text(), c.text) << "twice";
  }
  EXPECT_TRUE(Global("BitwiseXORStringBytesKZV", {Value::nil(), 1}).isNil());
}

TEST_F(StringUtilitiesTest, XorWithoutAWorkAreaAnswersNil) {
  win32test::failCall("GlobalAlloc", 1);
  EXPECT_TRUE(Global("BitwiseXORStringBytesKZV", {Text("ABCDEF"), 1}).isNil());
}

// The class is looked up by its name at run time, so an unknown name is an ordinary case with nil
// as its answer, the same as for a nil name.
TEST_F(StringUtilitiesTest, NewInstanceByClassName) {
  Value run = Global("NewInstanceKZV", {Text("StyleDataKZV")});
  ASSERT_FALSE(run.isNil());
  EXPECT_TRUE(host().isA(run.object(), "StyleDataKZV"));
  // The object held by run is the only one, so nothing extra was made or left behind on the way.
  EXPECT_EQ(host().liveObjects(), 1u);
  EXPECT_TRUE(Global("NewInstanceKZV", {Text("NoSuchClassKZV")}).isNil());
  EXPECT_TRUE(Global("NewInstanceKZV", {Value::nil()}).isNil());
}

}  // namespace
}  // namespace kzvmain
