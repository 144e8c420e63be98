// The string and memory utilities and both style decoders with every failure point in
// turn: each answers its result or nil, never a half-made one, and releases what it made.
#include <cstring>
#include <string>

#include "main_utilities_test.h"
#include "style_fixtures.h"

namespace kzvmain {
namespace {

using MainUtilitiesSweepTest = MainUtilitiesTest;
using rbhost::testing::SweepPoint;

// Nil, or exactly the expected text.
void ExpectNilOrText(const Value& value, const std::string& expected, const char* what) {
  if (!value.isNil()) {
    EXPECT_EQ(value.text(), expected) << what;
  }
}

TEST_F(MainUtilitiesSweepTest, StringAndMemoryUtilities) {
  Sweep("string and memory utilities", [&](rbhost::Host& host, const SweepPoint&) {
    const Value text = Text("Sweep me");
    const Value block = Global("StringToMemoryBlockKZV", {text});
    if (!block.isNil()) {
      EXPECT_EQ(BlockBytes(block), "Sweep me");
      ExpectNilOrText(Global("MemoryBlockToStringKZV", {block}), "Sweep me", "MemoryBlockToStringKZV");
      const Value copy = Global("CloneMemoryBlockWithLengthKZV", {block, 5});
      if (!copy.isNil()) {
        EXPECT_EQ(BlockBytes(copy), "Sweep");
      }
    }
    ExpectNilOrText(Global("CloneStringKZV", {text}), "Sweep me", "CloneStringKZV");
    ExpectNilOrText(Global("BitwiseXORStringBytesKZV", {Text("ABCD"), 0x01010101}), "@CBE", "BitwiseXORStringBytesKZV");
    ExpectNilOrText(Global("StringFromOSTypeKZV", {0x54455854}), "TEXT", "StringFromOSTypeKZV");
    const Value inPlace = Global("NewStringMemoryBlockKZV", {text});
    if (!inPlace.isNil()) {
      EXPECT_EQ(host.memoryBlockSize(inPlace.object()), 8);
    }
  });
}

TEST_F(MainUtilitiesSweepTest, StyleDecoders) {
  MacRun first, second;
  second.offset = 3;
  second.face = 0x01;
  const std::string macStyles = MacScrap({first, second});
  const std::string winStyles = Hex("0F 05 417269616C 09") + Hex("1F 00 010203 FF");
  Sweep("style decoders", [&](rbhost::Host& host, const SweepPoint&) {
    // A run that cannot be made is skipped; the list counts the runs it holds.
    for (const Value& list :
         {Global("DecompileMacStyleDataKZV", {Text("abcdef"), Text(macStyles, kREALEncodingUnknown)}),
          Global("DecompileWinStyleDataKZV", {Text("ab"), Text(winStyles, kREALEncodingUnknown)})}) {
      if (list.isNil()) continue;
      const int32_t count = host.get(list, "Count").integer();
      EXPECT_GE(count, 1);
      EXPECT_LE(count, 2);
      for (int32_t i = 1; i <= count; ++i) EXPECT_FALSE(host.call(list, "Style", {i}).isNil()) << i;
    }
  });
}

}  // namespace
}  // namespace kzvmain
