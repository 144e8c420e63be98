// The keyboard on a machine with the US layout: the layout's name and handle, the key for
// a character, the character of a key, and no key reported down that nobody presses.
#include <cstring>

#include "conformance.h"

namespace {

class UsKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[KL_NAMELENGTH] = {};
    ASSERT_TRUE(GetKeyboardLayoutNameA(name)) << "error " << GetLastError();
    if (std::strcmp(name, "00000409") != 0) GTEST_SKIP() << "the keyboard layout is " << name << ", not the US one";
  }
};

TEST_F(UsKeyboard, TheLayoutOfTheThread) { EXPECT_EQ(GetKeyboardLayout(0), reinterpret_cast<HKL>(0x04090409)); }

TEST_F(UsKeyboard, TheKeyThatTypesACharacter) {
  const struct {
    int character;
    unsigned short key;  // high byte: 1 Shift, 2 Ctrl
  } cases[] = {
      {'a', 0x041},   {'A', 0x141},   {'z', 0x05A},   {'0', 0x030},   {'9', 0x039},   {')', 0x130},
      {'!', 0x131},   {'@', 0x132},   {'*', 0x138},   {' ', 0x020},   {'\t', 0x009},  {'\r', 0x00D},
      {'\b', 0x008},  {'\n', 0x20D},  {0x1B, 0x01B},  {0x03, 0x003},  {0x01, 0x241},  {0x00, 0x332},
      {0x7F, 0x208},  {';', 0x0BA},   {':', 0x1BA},   {'+', 0x1BB},   {'-', 0x0BD},   {'_', 0x1BD},
      {'.', 0x0BE},   {'/', 0x0BF},   {'?', 0x1BF},   {'`', 0x0C0},   {'~', 0x1C0},   {'[', 0x0DB},
      {'\\', 0x0DC},  {'|', 0x1DC},   {0x1C, 0x2DC},  {']', 0x0DD},   {'\'', 0x0DE},  {'"', 0x1DE},
      {0x1E, 0x336},  {0x1F, 0x3BD},  {0x80, 0xFFFF}, {0xE9, 0xFFFF}, {0xFF, 0xFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<unsigned short>(VkKeyScanA(static_cast<CHAR>(c.character))), c.key)
        << "character 0x" << std::hex << c.character;
  }
}

TEST_F(UsKeyboard, TheCharacterOfAKey) {
  const struct {
    UINT key;
    UINT character;
  } cases[] = {
      {'A', 'A'},        {'Z', 'Z'},         {'5', '5'},          {VK_SPACE, ' '},    {VK_RETURN, '\r'},
      {VK_TAB, '\t'},    {VK_BACK, '\b'},    {VK_ESCAPE, 0x1B},   {VK_CANCEL, 0x03},  {VK_OEM_1, ';'},
      {VK_OEM_PLUS, '='}, {VK_OEM_2, '/'},   {VK_OEM_3, '`'},     {VK_OEM_7, '\''},   {VK_OEM_102, '\\'},
      {VK_NUMPAD0, '0'}, {VK_NUMPAD0 + 9, '9'}, {VK_MULTIPLY, '*'}, {VK_ADD, '+'},    {VK_SUBTRACT, '-'},
      {VK_DECIMAL, '.'}, {VK_DIVIDE, '/'},   {VK_SEPARATOR, 0},   {VK_SHIFT, 0},      {VK_F1, 0},
      {VK_LEFT, 0},      {0x141, 0},         {0xFFFFFFFF, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapVirtualKeyA(c.key, MAPVK_VK_TO_CHAR), c.character) << "key 0x" << std::hex << c.key;
  }
}

TEST(Keyboard, NoKeyOutsideTheKeysIsDown) {
  for (int key : {-1, 256, 300, 0x7FFFFFFF}) EXPECT_EQ(GetAsyncKeyState(key), 0) << key;
}

TEST(Keyboard, AKeyNobodyPressesIsUp) {
  const int keys[] = {'A', VK_SHIFT, VK_CONTROL};
  for (int key : keys) {
    EXPECT_EQ(GetAsyncKeyState(key) & 0x8000, 0) << "key 0x" << std::hex << key;
  }
}

}  // namespace
