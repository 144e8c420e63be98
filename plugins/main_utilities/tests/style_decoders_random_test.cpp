// Random and mutated style data through both decoders. The host's strings are heap
// buffers of exactly their size, so under AddressSanitizer any read outside `styles` or
// `text` stops the run; the host's accounting shows any run or string left behind.
#include <algorithm>
#include <string>
#include <vector>

#include <random_source.h>

#include "main_utilities_test.h"
#include "style_fixtures.h"

namespace kzvmain {
namespace {

// Feeds a long series of style blocks to both decoders, alternating random bytes with mutated
// copies of well-formed seeds. Each returned list goes through CheckList, which bounds its run
// count by the size of the data; every 32nd block also has its runs walked one by one. A block's
// lists and style string go out of scope before the host's live counts are read, so only the text
// shared between blocks may remain. The fixed seed of random_ makes a failing block number
// repeatable while the order of draws stays the same.
class StyleDecodersRandomTest : public MainUtilitiesTest {
 protected:
  rbhost::testing::RandomSource random_{20240611};

  // n must be at least 1, since the upper bound passed on is n - 1: Below(6) gives 0 to 5.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random_.uniform(0, static_cast<int32_t>(n) - 1)); }
  char AnyByte() { return static_cast<char>(Below(256)); }
  std::string RandomBytes(uint32_t maxLength) { return random_.bytes(static_cast<int32_t>(Below(maxLength + 1))); }

  std::vector<std::string> Seeds() {
    MacRun a, b, c;
    a.face = 0x05;
    a.red = 0xFFFF;
    b.offset = 3;
    b.font = 21;
    c.offset = 7;
    c.size = 24;
    return {MacScrap({a}), MacScrap({a, b}), MacScrap({a, b, c}), MacScrap({c, a}, 7),
            Hex("00 0C 01 0C 12 FF 00 80 0C"), Hex("0F 05 417269616C 09 1F 00 010203 FF"),
            Hex("08 03 416263 0C 10 010203 0C 00 0C")};
  }

  std::string Mutated(std::string bytes) {
    for (uint32_t n = 1 + Below(3); n > 0; --n) {
      // The position is drawn anew for each edit, because the one before may have changed the
      // length. For empty bytes it is 0, which still suits inserting and appending.
      const uint32_t at = bytes.empty() ? 0 : Below(static_cast<uint32_t>(bytes.size()));
      switch (Below(6)) {
        case 0: if (!bytes.empty()) bytes[at] = static_cast<char>(bytes[at] ^ (1 << Below(8))); break;
        case 1: if (!bytes.empty()) bytes[at] = AnyByte(); break;
        case 2: bytes.resize(at); break;
        case 3: bytes.insert(bytes.begin() + at, AnyByte()); break;
        case 4: bytes += bytes.substr(at, Below(24)); break;
        case 5: if (bytes.size() >= 2) bytes[0] = AnyByte(), bytes[1] = AnyByte(); break;  // a lying count
      }
    }
    return bytes;
  }

  // What every list must satisfy, whatever the data: runs within what the data can hold,
  // texts taken from the text.
  void CheckList(const Value& list, const std::string& text, const std::string& styles, bool mac, bool deep) {
    if (list.isNil()) return;
    const int32_t count = host().get(list, "Count").integer();
    const uint32_t length = static_cast<uint32_t>(styles.size());
    // A Mac list may hold no more runs than the count claims or than whole 20-byte records follow
    // it: 45 bytes claiming 9 allow min(9, 43 / 20) = 2. The smallest Windows record is two bytes,
    // flags and size.
    const uint32_t limit = mac ? std::min<uint32_t>(((uint8_t)styles[0] << 8) | (uint8_t)styles[1], (length - 2) / 20)
                               : length / 2;
    ASSERT_GE(count, 1);
    ASSERT_LE(static_cast<uint32_t>(count), limit);
    if (!deep) return;
    for (int32_t i = 1; i <= count; ++i) {
      Value run = host().call(list, "Style", {i});
      ASSERT_FALSE(run.isNil());
      Value runText = host().get(run, "Text");
      if (mac) {
        ASSERT_EQ(host().get(run, "TextLength").integer(), static_cast<int32_t>(runText.text().size()));
        if (!runText.isNil()) {
          ASSERT_NE(text.find(runText.text()), std::string::npos);
        }
      } else {
        // Run i belongs to character i - 1, and a run past the end of the text is compared with an
        // empty string.
        const size_t at = static_cast<size_t>(i - 1);
        ASSERT_EQ(runText.text(), at < text.size() ? text.substr(at, 1) : std::string());
      }
    }
    ASSERT_TRUE(host().call(list, "Style", {count + 1}).isNil());
  }
};

TEST_F(StyleDecodersRandomTest, NothingOutsideTheDataIsReadAndNothingIsLeft) {
  const std::vector<std::string> seeds = Seeds();
  constexpr int kBlocks = 100000;
  std::string text;
  Value textValue;
  for (int i = 0; i < kBlocks; ++i) {
    const std::string styles =
        i % 2 == 0 ? RandomBytes(i % 8 == 0 ? 64 : 16) : Mutated(seeds[Below(static_cast<uint32_t>(seeds.size()))]);
    if (i % 4 == 0) {  // a new text now and then
      text = Below(8) == 0 ? std::string() : RandomBytes(12);
      textValue = Text(text, kREALEncodingUnknown);
    }
    const bool deep = i % 32 == 0;
    {
      std::vector<Value> args{textValue, Text(styles, kREALEncodingUnknown)};
      Value mac = host().callGlobal("DecompileMacStyleDataKZV", args);
      // An ASSERT inside CheckList only leaves CheckList, so this wrapper is what ends the test at
      // the first bad block.
      ASSERT_NO_FATAL_FAILURE(CheckList(mac, text, styles, true, deep)) << "block " << i;
      Value win = host().callGlobal("DecompileWinStyleDataKZV", args);
      ASSERT_NO_FATAL_FAILURE(CheckList(win, text, styles, false, deep)) << "block " << i;
    }
    ASSERT_EQ(host().liveObjects(), 0u) << "block " << i;
    ASSERT_EQ(host().liveStrings(), textValue.isNil() ? 0u : 1u) << "block " << i;
  }
  textValue = Value();
}

}  // namespace
}  // namespace kzvmain
