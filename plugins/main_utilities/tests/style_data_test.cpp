// StyleDataKZV's properties and setters, StyleDataListKZV, and how both are registered.
#include <string>

#include "main_utilities_test.h"
#include "style_fixtures.h"

namespace kzvmain {
namespace {

// The two helpers read a property through the host, as a program would, so the tests see what the
// registration exposes and not the plugin's own structure.
class StyleDataTest : public MainUtilitiesTest {
 protected:
  int32_t Int(const Value& run, const char* property) { return host().get(run, property).integer(); }
  bool Flag(const Value& run, const char* property) { return host().get(run, property).boolean(); }
};

// These properties have no side effects: what is set is what is read. Each flag must also start
// out False on a new object.
TEST_F(StyleDataTest, DirectFieldsReadAndWrite) {
  Value run = host().newObject("StyleDataKZV");
  for (const char* flag : {"Bold", "Italic", "Underline", "Outline", "Shadow", "Condense", "Extend",
                           "ColorAvailable", "FontAvailable"}) {
    EXPECT_FALSE(Flag(run, flag)) << flag;
    host().set(run, flag, true);
    EXPECT_TRUE(Flag(run, flag)) << flag;
  }
  // The four properties get 101 to 104, so none can pass on the value given to the one before it.
  int32_t value = 100;
  for (const char* number : {"TextOffset", "TextHeight", "TextSize", "Style"}) {
    host().set(run, number, ++value);
    EXPECT_EQ(Int(run, number), value) << number;
  }
  // TextLength is read-only, because it follows from Text.
  EXPECT_THROW(host().set(run, "TextLength", 3), rbhost::HostError);
}

// TextColor holds eight bits for each colour and the components sixteen. Multiplying by 257
// repeats the byte, so 0x12 becomes 0x1212 and 0xFF would become 0xFFFF. Setting a component works
// the other way, with its high byte going into the colour.
TEST_F(StyleDataTest, ColourSettersKeepColourAndComponentsTogether) {
  Value run = host().newObject("StyleDataKZV");
  host().set(run, "TextColor", 0x123456);
  EXPECT_EQ(Int(run, "Red"), 0x12 * 257);
  EXPECT_EQ(Int(run, "Green"), 0x34 * 257);
  EXPECT_EQ(Int(run, "Blue"), 0x56 * 257);
  EXPECT_TRUE(Flag(run, "ColorAvailable"));

  struct Case {
    const char* component;
    int32_t value;
    int32_t color;
  };
  // The cases build on each other, starting from 0x123456, so their order matters: red gives
  // 0xFF3456, blue 0x00FF has a high byte of zero and gives 0xFF3400, and so on. The component
  // itself keeps all sixteen bits, low byte included.
  const Case cases[] = {
      {"Red", 0xFF00, 0xFF3456},
      {"Blue", 0x00FF, 0xFF3400},
      {"Green", 0x1234, 0xFF1200},  // green keeps its high byte in place
      {"Red", 0xABFF, 0xAB1200},
  };
  for (const Case& c : cases) {
    // On run the flag is already True from setting TextColor. Only a new object can show that each
    // component's setter turns it on.
    Value fresh = host().newObject("StyleDataKZV");
    host().set(run, c.component, c.value);
    EXPECT_EQ(Int(run, c.component), c.value);
    EXPECT_EQ(Int(run, "TextColor"), c.color) << c.component;
    host().set(fresh, c.component, c.value);
    EXPECT_TRUE(Flag(fresh, "ColorAvailable")) << c.component;
  }
}

// A run names its font by ID or by name, not by both: setting a name clears the ID to 0, and
// setting an ID clears the name to nil.
TEST_F(StyleDataTest, FontIDAndFontNameReplaceEachOther) {
  Value run = host().newObject("StyleDataKZV");
  host().set(run, "FontID", 21);
  host().set(run, "FontName", Text("Geneva"));
  EXPECT_EQ(host().get(run, "FontName").text(), "Geneva");
  EXPECT_EQ(Int(run, "FontID"), 0);
  EXPECT_TRUE(Flag(run, "FontAvailable"));

  // The new value is the string the run already holds, so letting go of the old name must not cost
  // the new one its characters.
  host().set(run, "FontName", host().get(run, "FontName"));  // the same string again
  EXPECT_EQ(host().get(run, "FontName").text(), "Geneva");

  host().set(run, "FontID", 4);
  EXPECT_EQ(Int(run, "FontID"), 4);
  EXPECT_TRUE(host().get(run, "FontName").isNil());
  EXPECT_TRUE(Flag(run, "FontAvailable"));  // left as it was

  // The flag is cleared and the ID set first, so the nil name can show both halves of the rule: it
  // still resets the ID, but does not claim that a font is available.
  host().set(run, "FontAvailable", false);
  host().set(run, "FontID", 5);
  host().set(run, "FontName", Value::nil());
  EXPECT_EQ(Int(run, "FontID"), 0);
  EXPECT_FALSE(Flag(run, "FontAvailable"));  // a nil name leaves it
  // No name is set any more, so "Geneva" must have been released when the ID took its place.
  EXPECT_EQ(host().liveStrings(), 0u);
}

// The setter for Text keeps TextLength in step: 6 for "styled", 1 for "x", 0 for nil.
TEST_F(StyleDataTest, TextSetsItsLength) {
  Value run = host().newObject("StyleDataKZV");
  host().set(run, "Text", Text("styled"));
  EXPECT_EQ(host().get(run, "Text").text(), "styled");
  EXPECT_EQ(Int(run, "TextLength"), 6);
  host().set(run, "Text", Text("x"));
  EXPECT_EQ(Int(run, "TextLength"), 1);
  EXPECT_EQ(host().liveStrings(), 1u);  // the old text was released
  host().set(run, "Text", Value::nil());
  EXPECT_TRUE(host().get(run, "Text").isNil());
  EXPECT_EQ(Int(run, "TextLength"), 0);

  // Both strings are still set when run goes out of scope, which leaves them for the object's
  // destructor to release.
  host().set(run, "Text", Text("kept until the run goes"));
  host().set(run, "FontName", Text("Chicago"));
}

TEST_F(StyleDataTest, ListStyleCountsFromOneAlongItsRuns) {
  Value list = Global("DecompileWinStyleDataKZV", {Text("ab"), Text(Hex("00 0C 01 0A"))});
  ASSERT_FALSE(list.isNil());
  EXPECT_EQ(Int(list, "Count"), 2);
  // With two runs the valid indexes are 1 and 2, so 0 and 3 lie just outside. INT32_MIN is there
  // because taking one off before checking the range would overflow.
  for (int32_t index : {0, -1, 3, INT32_MIN, INT32_MAX}) {
    EXPECT_TRUE(host().call(list, "Style", {index}).isNil()) << index;
  }
  Value first = host().call(list, "Style", {1});
  EXPECT_EQ(host().get(first, "Text").text(), "a");
  // Asking again gives the same object, not a new one with equal contents, so changes a program
  // makes to a run stay visible through the list.
  EXPECT_EQ(host().call(list, "Style", {1}).handle(), first.handle());
  EXPECT_EQ(Int(host().call(list, "Style", {2}), "TextSize"), 10);

  // Count is the program's to change; the runs stay what they are.
  host().set(list, "Count", 10);
  // The range check goes by the runs that exist, not by the Count property: a Count of 10 opens no
  // third run, and a Count of 0 below does not hide the second.
  EXPECT_TRUE(host().call(list, "Style", {3}).isNil());
  host().set(list, "Count", 0);
  EXPECT_FALSE(host().call(list, "Style", {2}).isNil());

  // A run handed out has a reference of its own, so it stays whole after the list has let go of
  // its runs.
  list = Value();
  EXPECT_EQ(host().get(first, "Text").text(), "a");  // the program's run outlives the list
}

// Pins down the declarations a program depends on: names, types, order, data offsets and which
// properties go through a setter.
TEST_F(StyleDataTest, ClassesAreRegisteredAsDeclared) {
  struct Expected {
    const char* name;
    const char* type;
    uint32_t offset;
    bool setterFunction;  // else written directly, or read-only
    bool readOnly;
  };
  // Listed in the order of registration, since the loop compares by position. The offsets rise by
  // 4 from one property to the next, Booleans included, so 21 properties fill the 84 bytes checked
  // below.
  const Expected properties[] = {
      {"Bold", "Boolean", 0, false, false},        {"TextOffset", "Integer", 4, false, false},
      {"Italic", "Boolean", 8, false, false},      {"TextHeight", "Integer", 12, false, false},
      {"Underline", "Boolean", 16, false, false},  {"FontID", "Integer", 20, true, false},
      {"Outline", "Boolean", 24, false, false},    {"FontName", "String", 28, true, false},
      {"Shadow", "Boolean", 32, false, false},     {"TextSize", "Integer", 36, false, false},
      {"Condense", "Boolean", 40, false, false},   {"TextColor", "Color", 44, true, false},
      {"Extend", "Boolean", 48, false, false},     {"Red", "Integer", 52, true, false},
      {"ColorAvailable", "Boolean", 56, false, false}, {"Green", "Integer", 60, true, false},
      {"FontAvailable", "Boolean", 64, false, false},  {"Blue", "Integer", 68, true, false},
      {"Text", "String", 72, true, false},         {"TextLength", "Integer", 76, false, true},
      {"Style", "Integer", 80, false, false},
  };
  const rbhost::ClassInfo* run = host().registry().findClass("StyleDataKZV");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->dataSize, 84u);
  EXPECT_TRUE(run->methods.empty());
  // Must end the test on a mismatch, because the loop uses one index for both lists and would run
  // past the end of the table if there were more properties.
  ASSERT_EQ(run->properties.size(), 21u);
  for (size_t i = 0; i < run->properties.size(); ++i) {
    const rbhost::PropertyInfo& p = run->properties[i];
    const Expected& e = properties[i];
    EXPECT_EQ(p.name, e.name);
    EXPECT_EQ(p.type.name, e.type) << e.name;
    // For a property read directly, the parameter is the offset of its field, so moving a field in
    // the structure changes this value.
    EXPECT_EQ(p.param, e.offset) << e.name;
    EXPECT_TRUE(p.directRead()) << e.name;
    EXPECT_EQ(p.readOnly(), e.readOnly) << e.name;
    // A property that is neither read-only nor written directly goes through a function. These are
    // the ones whose change touches other fields: the font pair, the colour with its components,
    // and Text.
    EXPECT_EQ(!p.readOnly() && !p.directWrite(), e.setterFunction) << e.name;
    EXPECT_EQ(p.flags, 0u) << e.name;
  }

  const rbhost::ClassInfo* list = host().registry().findClass("StyleDataListKZV");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->dataSize, 8u);
  ASSERT_EQ(list->properties.size(), 1u);
  EXPECT_EQ(list->properties[0].name, "Count");
  // Count is plain data that a program may overwrite, which is why Style does not go by it.
  EXPECT_TRUE(list->properties[0].directRead() && list->properties[0].directWrite());
  ASSERT_EQ(list->methods.size(), 1u);
  EXPECT_EQ(list->methods[0].declaration.text, "Style(index as integer) as StyleDataKZV");

  const rbhost::ClassInfo* block = host().registry().findClass("StringMemoryBlockKZV");
  ASSERT_NE(block, nullptr);
  // Checked before use, as the next line reads the parent's name. That parent is what lets a
  // StringMemoryBlockKZV be passed wherever a MemoryBlock is expected.
  ASSERT_NE(block->super, nullptr);
  EXPECT_EQ(block->super->name, "MemoryBlock");
  EXPECT_EQ(block->dataSize, 4u);
}

}  // namespace
}  // namespace kzvmain
