// DecompileMacStyleDataKZV and DecompileWinStyleDataKZV on good, short and lying data.
#include <win32_test_control.h>

#include <string>
#include <vector>

#include "main_utilities_test.h"
#include "style_fixtures.h"

namespace kzvmain {
namespace {

// Pins down what both decoders answer for known data, reading the results through the host as a
// program would. Mac data is a count and 20-byte records, and each run takes the text up to the
// next run's offset; Windows data is a chain of records of varying length, one for each character.
// The tests go from field values through short and lying data to failures armed just before a
// decoder call, where the surviving runs must keep their own text. Runs are numbered from 1.
class StyleDecodersTest : public MainUtilitiesTest {
 protected:
  Value Mac(const Value& text, const std::string& styles) {
    return Global("DecompileMacStyleDataKZV", {text, Text(styles, kREALEncodingUnknown)});
  }
  Value Win(const Value& text, const std::string& styles) {
    return Global("DecompileWinStyleDataKZV", {text, Text(styles, kREALEncodingUnknown)});
  }
  int32_t Int(const Value& object, const char* property) { return host().get(object, property).integer(); }
  bool Flag(const Value& run, const char* property) { return host().get(run, property).boolean(); }
  Value Run(const Value& list, int32_t index) { return host().call(list, "Style", {index}); }
  // The texts of a list's runs; "<nil>" for a run without text.
  std::vector<std::string> Texts(const Value& list) {
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= Int(list, "Count"); ++i) {
      Value text = host().get(Run(list, i), "Text");
      texts.push_back(text.isNil() ? "<nil>" : text.text());
    }
    return texts;
  }
  std::vector<int32_t> Lengths(const Value& list) {
    std::vector<int32_t> lengths;
    for (int32_t i = 1; i <= Int(list, "Count"); ++i) lengths.push_back(Int(Run(list, i), "TextLength"));
    return lengths;
  }
};

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

TEST_F(StyleDecodersTest, MacScrapOfOneRun) {
  MacRun r;
  r.font = 3;
  // Bits 0 and 2 of the face: bold and underline.
  r.face = 0x05;
  r.size = 12;
  r.height = 15;
  r.red = 0xFFFF;
  Value list = Mac(Text("Hello", kREALEncodingMacRoman), MacScrap({r}));
  ASSERT_FALSE(list.isNil());
  EXPECT_EQ(Int(list, "Count"), 1);
  Value run = Run(list, 1);
  struct Number {
    const char* property;
    int32_t value;
  };
  // TextColor packs the high byte of each 16-bit channel as red, green, blue, so a red of 0xFFFF
  // alone gives 0xFF0000.
  const Number numbers[] = {{"TextOffset", 0}, {"TextHeight", 15}, {"FontID", 3},      {"Style", 5},
                            {"TextSize", 12},  {"Red", 65535},     {"Green", 0},       {"Blue", 0},
                            {"TextColor", 0xFF0000}, {"TextLength", 5}};
  for (const Number& n : numbers) EXPECT_EQ(Int(run, n.property), n.value) << n.property;
  for (const char* on : {"Bold", "Underline"}) EXPECT_TRUE(Flag(run, on)) << on;
  // ColorAvailable and FontAvailable stay false on a Mac run even though the record carries a
  // colour and a font number.
  for (const char* off : {"Italic", "Outline", "Shadow", "Condense", "Extend", "ColorAvailable", "FontAvailable"}) {
    EXPECT_FALSE(Flag(run, off)) << off;
  }
  Value text = host().get(run, "Text");
  EXPECT_EQ(text.text(), "Hello");
  // The piece cut out for a run keeps the encoding of the text it came from.
  EXPECT_EQ(EncodingOf(text), kREALEncodingMacRoman);
  EXPECT_TRUE(host().get(run, "FontName").isNil());
}

TEST_F(StyleDecodersTest, MacFaceBitsAndBigEndianFields) {
  MacRun r;
  r.offset = 0;
  r.face = 0x7A;  // italic, outline, shadow, condense, extend
  // The top bit is set here and in the font number, so reading either as a signed 16-bit value
  // would show as a negative number.
  r.height = 0x8001;
  r.font = 0xFFFE;
  // The two bytes differ, so a swapped read would give 0x0201.
  r.size = 0x0102;
  r.red = 0x1234;
  r.green = 0xAB00;
  r.blue = 0x00CD;
  Value run = Run(Mac(Text("x"), MacScrap({r})), 1);
  EXPECT_EQ(Int(run, "Style"), 0x7A);
  for (const char* on : {"Italic", "Outline", "Shadow", "Condense", "Extend"}) EXPECT_TRUE(Flag(run, on)) << on;
  for (const char* off : {"Bold", "Underline"}) EXPECT_FALSE(Flag(run, off)) << off;
  EXPECT_EQ(Int(run, "TextHeight"), 0x8001);
  EXPECT_EQ(Int(run, "FontID"), 0xFFFE);
  EXPECT_EQ(Int(run, "TextSize"), 0x0102);
  // The low byte of each channel is dropped: 0x1234, 0xAB00 and 0x00CD leave 12, AB and 00.
  EXPECT_EQ(Int(run, "TextColor"), 0x12AB00);
}

TEST_F(StyleDecodersTest, MacRunsTakeTheTextBetweenTheirOffsets) {
  MacRun a, b, c;
  b.offset = 3;
  c.offset = 7;
  Value text = Text("0123456789");
  struct Case {
    const char* what;
    std::string styles;
    Strings texts;
    Ints lengths;
  };
  MacRun back = a, beyond = a, negative = a;
  // Followed by a run at 3, a start at 5 leaves nothing to take, so that run has nil text and
  // length 0. An offset of 20 is past the ten characters, so the run before it ends at 10. A
  // negative start takes text from 0.
  back.offset = 5;
  beyond.offset = 20;
  negative.offset = -4;
  // The smaller of the count and the whole records decides how many runs there are. With a count
  // of 2 over three records the third offset is ignored, and the second run reaches the end of the
  // text. Ten stray bytes after two records make no third one.
  const Case cases[] = {
      {"two runs", MacScrap({a, b}), {"012", "3456789"}, {3, 7}},
      {"three runs", MacScrap({a, b, c}), {"012", "3456", "789"}, {3, 4, 3}},
      {"count below the records", MacScrap({a, b, c}, 2), {"012", "3456789"}, {3, 7}},
      {"count above the records", MacScrap({a, b}, 9), {"012", "3456789"}, {3, 7}},
      {"a count of 65535", MacScrap({b}, 0xFFFF), {"3456789"}, {7}},
      {"half a record more", MacScrap({a, b}) + std::string(10, 'z'), {"012", "3456789"}, {3, 7}},
      {"an offset going back", MacScrap({back, b}), {"<nil>", "3456789"}, {0, 7}},
      {"an offset beyond the text", MacScrap({a, beyond}), {"0123456789", "<nil>"}, {10, 0}},
      {"a negative offset", MacScrap({negative, b}), {"012", "3456789"}, {3, 7}},
  };
  for (const Case& k : cases) {
    Value list = Mac(text, k.styles);
    ASSERT_FALSE(list.isNil()) << k.what;
    EXPECT_EQ(Texts(list), k.texts) << k.what;
    EXPECT_EQ(Lengths(list), k.lengths) << k.what;
  }
  EXPECT_EQ(Int(Run(Mac(text, MacScrap({negative})), 1), "TextOffset"), -4);  // kept as the data says
}

TEST_F(StyleDecodersTest, MacWithoutTextOrRuns) {
  MacRun r;
  r.offset = 2;
  // With no text to cut from, both runs are still made and keep the offset from their record.
  Value run = Run(Mac(Value::nil(), MacScrap({r, r})), 2);
  EXPECT_TRUE(host().get(run, "Text").isNil());
  EXPECT_EQ(Int(run, "TextLength"), 0);
  EXPECT_EQ(Int(run, "TextOffset"), 2);

  const std::string one = MacScrap({r});
  // A scrap of one run takes 2 + 20 = 22 bytes, so 21 is one short. The others are no data at all,
  // a count without records, and a whole record under a count of 0.
  for (const std::string& styles : {std::string(), one.substr(0, 21), one.substr(0, 2), MacScrap({r}, 0)}) {
    EXPECT_TRUE(Mac(Text("abc"), styles).isNil()) << styles.size() << " bytes";
  }
  EXPECT_TRUE(Global("DecompileMacStyleDataKZV", {Text("abc"), Value::nil()}).isNil());
}

TEST_F(StyleDecodersTest, WinRecordPerCharacter) {
  // Plain, bold, then italic with colour: flag 0x10 in 0x12 announces three colour bytes before
  // the size byte that ends a record.
  Value list = Win(Text("abc", kREALEncodingWindowsLatin1), Hex("00 0C 01 0C 12 FF 00 80 0C"));
  ASSERT_FALSE(list.isNil());
  EXPECT_EQ(Int(list, "Count"), 3);
  EXPECT_EQ(Texts(list), (Strings{"a", "b", "c"}));
  // Windows runs leave TextLength at 0 although each has its character; TextOffset and TextColor
  // stay 0 as well.
  EXPECT_EQ(Lengths(list), (Ints{0, 0, 0}));
  EXPECT_EQ(EncodingOf(host().get(Run(list, 2), "Text")), kREALEncodingWindowsLatin1);

  Value first = Run(list, 1), second = Run(list, 2), third = Run(list, 3);
  EXPECT_FALSE(Flag(first, "Bold"));
  EXPECT_TRUE(Flag(second, "Bold"));
  EXPECT_EQ(Int(second, "Style"), 1);
  EXPECT_FALSE(Flag(second, "ColorAvailable"));
  EXPECT_TRUE(Flag(third, "Italic"));
  EXPECT_EQ(Int(third, "Style"), 2);
  EXPECT_TRUE(Flag(third, "ColorAvailable"));
  // The colour bytes FF 00 80 are read in the order red, blue, green. Each is widened by repeating
  // it, so 0x80 becomes 0x8080, or 32896.
  EXPECT_EQ(Int(third, "Red"), 65535);
  EXPECT_EQ(Int(third, "Blue"), 0);
  EXPECT_EQ(Int(third, "Green"), 32896);
  EXPECT_EQ(Int(third, "TextColor"), 0);
  EXPECT_EQ(Int(third, "TextSize"), 12);
  EXPECT_EQ(Int(third, "TextOffset"), 0);
}

TEST_F(StyleDecodersTest, WinFontNamesAndFlags) {
  // Flag 0x08 puts a length byte and a name ahead of any colour. The second record has both flags,
  // with a name length of 0 followed directly by the colour.
  Value list = Win(Text("ab"), Hex("0F 05 417269616C 09") + Hex("1F 00 010203 FF"));
  ASSERT_FALSE(list.isNil());
  Value named = Run(list, 1), unnamed = Run(list, 2);
  Value name = host().get(named, "FontName");
  EXPECT_EQ(name.text(), "Arial");
  EXPECT_EQ(EncodingOf(name), kREALEncodingMacRoman);
  EXPECT_TRUE(Flag(named, "FontAvailable"));
  EXPECT_EQ(Int(named, "Style"), 7);  // bit 3 is not a style
  for (const char* on : {"Bold", "Italic", "Underline"}) EXPECT_TRUE(Flag(named, on)) << on;
  EXPECT_EQ(Int(named, "TextSize"), 9);
  EXPECT_TRUE(host().get(unnamed, "FontName").isNil());  // a name of no characters
  EXPECT_FALSE(Flag(unnamed, "FontAvailable"));
  EXPECT_EQ(Int(unnamed, "Red"), 0x0101);
  EXPECT_EQ(Int(unnamed, "Blue"), 0x0202);
  EXPECT_EQ(Int(unnamed, "Green"), 0x0303);
  // The size is one unsigned byte, so FF is 255 and not -1.
  EXPECT_EQ(Int(unnamed, "TextSize"), 255);
}

TEST_F(StyleDecodersTest, WinRecordsThatRunPastTheEndAreNotRead) {
  struct Case {
    const char* what;
    std::string styles;
    int32_t runs;  // 0: nil
  };
  // Decoding ends at the first record that does not fit, and the records before it are kept. In
  // "name cut short" the second record claims five name bytes where two are left, so one run
  // remains. The longest name checks that a length byte of FF counts as 255.
  const Case cases[] = {
      {"flags only", Hex("00"), 0},
      {"no name length", Hex("08"), 0},
      {"name cut short", Hex("00 0C 08 05 4142"), 1},
      {"name without size", Hex("08 02 4142"), 0},
      {"colour cut short", Hex("00 0C 10 FF 00"), 1},
      {"colour without size", Hex("10 FF 00 80"), 0},
      {"a byte left over", Hex("00 0C 01 0C 00"), 2},
      {"longest name", Hex("08 FF") + std::string(255, 'n') + Hex("0C"), 1},
  };
  for (const Case& c : cases) {
    Value list = Win(Text("abc"), c.styles);
    if (c.runs == 0) {
      EXPECT_TRUE(list.isNil()) << c.what;
    } else {
      ASSERT_FALSE(list.isNil()) << c.what;
      EXPECT_EQ(Int(list, "Count"), c.runs) << c.what;
    }
  }
  EXPECT_TRUE(Global("DecompileWinStyleDataKZV", {Text("abc"), Value::nil()}).isNil());
}

TEST_F(StyleDecodersTest, WinRunsBeyondTheTextHaveNoText) {
  const std::string four = Hex("00 0C 00 0C 00 0C 00 0C");
  // Records beyond the text still make runs, so Count follows the style data and only Text is nil.
  EXPECT_EQ(Texts(Win(Text("ab"), four)), (Strings{"a", "b", "<nil>", "<nil>"}));
  EXPECT_EQ(Texts(Win(Value::nil(), four)), (Strings{"<nil>", "<nil>", "<nil>", "<nil>"}));
}

TEST_F(StyleDecodersTest, RunsThatCannotBeMadeAreSkipped) {
  // The second run cannot be made: the third still gets the third character.
  host().failEntry("PluginNewInstance", 2);
  Value list = Win(Text("abc"), Hex("00 0C 01 0C 02 0C"));
  ASSERT_FALSE(list.isNil());
  EXPECT_EQ(Texts(list), (Strings{"a", "c"}));

  MacRun a, b;
  b.offset = 1;
  host().failEntry("PluginNewInstance", 1);
  EXPECT_EQ(Texts(Mac(Text("abc"), MacScrap({a, b}))), (Strings{"bc"}));

  win32test::failCall("GlobalAlloc", 1);  // no room to keep the first run
  EXPECT_EQ(Texts(Win(Text("abc"), Hex("00 0C 01 0C 02 0C"))), (Strings{"b", "c"}));
}

TEST_F(StyleDecodersTest, NoListObjectOrNoRunsGivesNil) {
  host().failEntry("PluginNewInstance", 3);  // the list, after two runs
  EXPECT_TRUE(Win(Text("ab"), Hex("00 0C 01 0C")).isNil());
  // The runs are made before the list, so with a single record the first instance is that run; its
  // loss leaves nothing to list and the answer is nil.
  host().failEntry("PluginNewInstance", 1);
  EXPECT_TRUE(Win(Text("a"), Hex("00 0C")).isNil());
  MacRun r;
  host().failEntry("PluginNewInstance", 1);
  EXPECT_TRUE(Mac(Text("a"), MacScrap({r})).isNil());
  // Runs already made when the list object fails must be released too, or they would be counted
  // here.
  EXPECT_EQ(host().liveObjects(), 0u);
}

TEST_F(StyleDecodersTest, RunsLiveAsLongAsTheirLastHolder) {
  Value run;
  {
    Value list = Win(Text("xyz"), Hex("00 0C 08 03 416263 0C 10 010203 0C"));
    run = Run(list, 2);
  }
  // Releasing the list frees the other two runs; the one held here lives on with its own font name
  // and text.
  EXPECT_EQ(host().liveObjects(), 1u);
  EXPECT_EQ(host().get(run, "FontName").text(), "Abc");
  EXPECT_EQ(host().get(run, "Text").text(), "y");
}

}  // namespace
}  // namespace kzvmain
