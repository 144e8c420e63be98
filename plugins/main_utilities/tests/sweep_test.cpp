// The string and memory utilities and both style decoders with every failure point in
// turn: each answers its result or nil, never a half-made one, and releases what it made.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "main_utilities_test.h"
#include "style_fixtures.h"

namespace kzvmain {
namespace {

using MainUtilitiesSweepTest = MainUtilitiesTest;
using rbhost::testing::SweepAnswer;
using rbhost::testing::SweepPoint;
using rbhost::testing::TextOrNil;
using MaybeText = std::optional<std::string>;  // nil as nullopt

// Nil, or exactly the expected text; noted in `answer` against that text.
void ExpectNilOrText(SweepAnswer& answer, const Value& value, const std::string& expected, const char* what) {
  if (!value.isNil()) {
    EXPECT_EQ(value.text(), expected) << what;
  }
  answer.part(what, TextOrNil(value), MaybeText(expected));
}

TEST_F(MainUtilitiesSweepTest, StringAndMemoryUtilities) {
  Sweep("string and memory utilities", [&](rbhost::Host& host, const SweepPoint&) {
    SweepAnswer answer;
    const Value text = Text("Sweep me");
    const Value block = Global("StringToMemoryBlockKZV", {text});
    if (answer.part("StringToMemoryBlockKZV", !block.isNil())) {
      EXPECT_EQ(BlockBytes(block), "Sweep me");
      answer.part("StringToMemoryBlockKZV's bytes", BlockBytes(block), "Sweep me");
      ExpectNilOrText(answer, Global("MemoryBlockToStringKZV", {block}), "Sweep me", "MemoryBlockToStringKZV");
      const Value copy = Global("CloneMemoryBlockWithLengthKZV", {block, 5});
      if (answer.part("CloneMemoryBlockWithLengthKZV", !copy.isNil())) {
        EXPECT_EQ(BlockBytes(copy), "Sweep");
        answer.part("CloneMemoryBlockWithLengthKZV's bytes", BlockBytes(copy), "Sweep");
      }
    }
    ExpectNilOrText(answer, Global("CloneStringKZV", {text}), "Sweep me", "CloneStringKZV");
    ExpectNilOrText(answer, Global("BitwiseXORStringBytesKZV", {Text("ABCD"), 0x01010101}), "@CBE",
                    "BitwiseXORStringBytesKZV");
    ExpectNilOrText(answer, Global("StringFromOSTypeKZV", {0x54455854}), "TEXT", "StringFromOSTypeKZV");
    const Value inPlace = Global("NewStringMemoryBlockKZV", {text});
    if (answer.part("NewStringMemoryBlockKZV", !inPlace.isNil())) {
      EXPECT_EQ(host.memoryBlockSize(inPlace.object()), 8);
      answer.part("NewStringMemoryBlockKZV's size", host.memoryBlockSize(inPlace.object()), 8);
    }
    return answer;
  });
}

// A decoded run as a sweep notes it: text, face, size and font name.
struct DecodedRun {
  MaybeText text;
  int32_t style, size;
  MaybeText fontName;
  bool operator==(const DecodedRun& other) const {
    return text == other.text && style == other.style && size == other.size && fontName == other.fontName;
  }
  friend void PrintTo(const DecodedRun& run, std::ostream* out) {
    *out << "{" << ::testing::PrintToString(run.text) << ", style " << run.style << ", size " << run.size << ", font "
         << ::testing::PrintToString(run.fontName) << "}";
  }
};

TEST_F(MainUtilitiesSweepTest, StyleDecoders) {
  MacRun first, second;
  second.offset = 3;
  second.face = 0x01;
  const std::string macStyles = MacScrap({first, second});
  const std::string winStyles = Hex("0F 05 417269616C 09") + Hex("1F 00 010203 FF");
  // The runs of each list when nothing fails.
  const std::vector<DecodedRun> macRuns = {{"abc", 0, 12, {}}, {"def", 1, 12, {}}};
  const std::vector<DecodedRun> winRuns = {{"a", 7, 9, "Arial"}, {"b", 7, 255, {}}};
  Sweep("style decoders", [&](rbhost::Host& host, const SweepPoint&) {
    SweepAnswer answer;
    // A run that cannot be made is skipped; the list counts the runs it holds.
    const struct {
      const char* decoder;
      Value list;
      const std::vector<DecodedRun>& whole;
    } lists[] = {
        {"DecompileMacStyleDataKZV",
         Global("DecompileMacStyleDataKZV", {Text("abcdef"), Text(macStyles, kREALEncodingUnknown)}), macRuns},
        {"DecompileWinStyleDataKZV",
         Global("DecompileWinStyleDataKZV", {Text("ab"), Text(winStyles, kREALEncodingUnknown)}), winRuns},
    };
    for (const auto& [decoder, list, whole] : lists) {
      if (!answer.part(decoder, !list.isNil())) continue;
      const int32_t count = host.get(list, "Count").integer();
      EXPECT_GE(count, 1);
      EXPECT_LE(count, 2);
      std::vector<DecodedRun> runs;
      for (int32_t i = 1; i <= count; ++i) {
        const Value run = host.call(list, "Style", {i});
        EXPECT_FALSE(run.isNil()) << i;
        if (run.isNil()) continue;
        runs.push_back({TextOrNil(host.get(run, "Text")), host.get(run, "Style").integer(),
                        host.get(run, "TextSize").integer(), TextOrNil(host.get(run, "FontName"))});
      }
      answer.part(std::string(decoder) + "'s runs", runs, whole);
    }
    return answer;
  });
}

}  // namespace
}  // namespace kzvmain
