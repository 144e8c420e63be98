// KeyCodesKZV over the US layout: the layout found when the object is made, its name,
// keys for characters and characters for keys, and keys a test holds down.
#include <win32_test_machine.h>
#include <win32_test_windows.h>

#include "main_utilities_test.h"

namespace kzvmain {
namespace {

class KeyCodesTest : public MainUtilitiesTest {
 protected:
  Value Call(const char* method, int32_t argument) { return host().call(Value(keys_), method, {argument}); }
  int32_t LastError() { return host().get(Value(keys_), "LastError").integer(); }

  void SetUp() override {
    // The base comes first, as the object is made in the host. TearDown goes the other way and
    // lets go of the object while the host is still there.
    MainUtilitiesTest::SetUp();
    keys_ = host().newObject("KeyCodesKZV");
  }
  void TearDown() override {
    keys_.reset();
    MainUtilitiesTest::TearDown();
  }

  ObjectRef keys_;
};

TEST_F(KeyCodesTest, TheLayoutAndItsName) {
  EXPECT_EQ(LastError(), 0);
  const Value name = host().get(Value(keys_), "Name");
  EXPECT_EQ(name.text(), "00000409");
  EXPECT_EQ(EncodingOf(name), kREALEncodingMacRoman);
  win32test::failCall("GetKeyboardLayoutNameA", 1);
  EXPECT_TRUE(host().get(Value(keys_), "Name").isNil());
}

TEST_F(KeyCodesTest, WithoutALayoutLastErrorIsMinusOneUntilUpdate) {
  win32test::failCall("GetKeyboardLayout", 1);
  keys_ = host().newObject("KeyCodesKZV");
  EXPECT_EQ(LastError(), -1);
  host().call(Value(keys_), "Update");
  EXPECT_EQ(LastError(), 0);
  // The program's own fields.
  host().set(Value(keys_), "State", Value(7));
  host().set(Value(keys_), "LastError", Value(3));
  EXPECT_EQ(host().get(Value(keys_), "State").integer(), 7);
  EXPECT_EQ(LastError(), 3);
}

TEST_F(KeyCodesTest, KeysOfCharacters) {
  // The answer is the key alone, without Shift: 'a' and 'A' share 0x41, '!' and '1' share 0x31.
  // For the low byte, 0x161 leaves 0x61, which is 'a', and -191 is 0xFFFFFF41, which leaves 0x41,
  // 'A'.
  const struct {
    int32_t ascii, key;
  } cases[] = {
      {'a', 0x41}, {'A', 0x41}, {'!', 0x31}, {'1', 0x31}, {' ', 0x20}, {';', 0xBA}, {'?', 0xBF},
      {13, 0x0D},  {0xE9, 0xFF},  // no key types it
      {0x161, 0x41},              // only the low byte is a character
      {-191, 0x41},
  };
  for (const auto& c : cases) EXPECT_EQ(Call("AsciiToKeyCode", c.ascii).integer(), c.key) << c.ascii;
}

TEST_F(KeyCodesTest, CharactersOfKeys) {
  // Letters come back as capitals, and the numeric pad's 0x60 gives the same '0' as the main key.
  // Shift (0x10) types nothing and gives 0. Key codes are not cut to their low byte as characters
  // are: 0x141 gives 0, not 'A'.
  const struct {
    int32_t key, ascii;
  } cases[] = {{0x41, 'A'}, {0x39, '9'}, {0xBA, ';'}, {0x0D, 13}, {0x60, '0'}, {0x10, 0}, {-1, 0}, {0x141, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Call("KeyCodeToAscii", c.key).integer(), c.ascii) << c.key;
    // Takes the same single argument here and has to agree with KeyCodeToAscii on each case.
    EXPECT_EQ(Call("KeyCodeToAsciiWithSecondKeyCode", c.key).integer(), c.ascii) << c.key;
  }
}

TEST_F(KeyCodesTest, KeysHeldDown) {
  EXPECT_FALSE(Call("TestForKeyDown", 'A').boolean());
  EXPECT_FALSE(Call("TestForAsciiKeyDown", 'a').boolean());
  win32test::holdKey('A');
  win32test::holdKey('1');
  EXPECT_TRUE(Call("TestForKeyDown", 'A').boolean());
  EXPECT_TRUE(Call("TestForAsciiKeyDown", 'a').boolean());
  EXPECT_TRUE(Call("TestForAsciiKeyDown", 'A').boolean());
  EXPECT_TRUE(Call("TestForAsciiKeyDown", '!').boolean());  // Shift+1: its key is down
  EXPECT_FALSE(Call("TestForAsciiKeyDown", 'b').boolean());
  // Numbers outside the range of virtual keys answer false, even while 'A' and '1' are held.
  EXPECT_FALSE(Call("TestForKeyDown", -1).boolean());
  EXPECT_FALSE(Call("TestForKeyDown", 0x1000).boolean());
  win32test::releaseKey('A');
  EXPECT_FALSE(Call("TestForKeyDown", 'A').boolean());
}

}  // namespace
}  // namespace kzvmain
