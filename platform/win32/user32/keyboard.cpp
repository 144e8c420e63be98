// The keyboard: the US layout, its keys and the characters they type, and the keys a test
// holds down.
#include <bitset>
#include <cstring>
#include <vector>

#include <windows.h>
#include <win32_seam/machine.h>

#include "common/errors.h"
#include "common/shared_state.h"
#include "common/system_library.h"
#include "common/fault_points.h"

namespace {

const HKL kUnitedStatesLayout = reinterpret_cast<HKL>(0x04090409);
const char kUnitedStatesLayoutName[] = "00000409";

// Lies outside the 0 to 255 that VkKeyScanA looks for, so it never matches. 0 could not serve,
// because Shift+Ctrl+2 types the character 0x00.
constexpr short kNoCharacter = -1;

// What one key types without and with Shift, Ctrl, and Shift and Ctrl.
struct KeyRow {
  BYTE key;
  // The index is also the shift state that VkKeyScanA puts in its high byte, so the order of the
  // four cannot change.
  short characters[4];  // by shift state: 0 none, 1 Shift, 2 Ctrl, 3 Shift and Ctrl
};

// The US layout, in the order VkKeyScanA searches it: the first key and shift state that
// types a character is the one answered (so 0x03 is VK_CANCEL, not Ctrl+C, and '*' is
// Shift+8, not the keypad's key).
std::vector<KeyRow> unitedStatesKeys() {
  constexpr short none = kNoCharacter;
  // These rows come before the letters so that they win for shared control characters: 0x08
  // answers VK_BACK and not Ctrl+H, and '\r' answers VK_RETURN and not Ctrl+M.
  std::vector<KeyRow> rows = {
      {VK_CANCEL, {0x03, 0x03, 0x03, none}},
      {VK_BACK, {'\b', '\b', 0x7F, none}},
      {VK_TAB, {'\t', '\t', none, none}},
      {VK_RETURN, {'\r', '\r', '\n', none}},
      {VK_ESCAPE, {0x1B, 0x1B, 0x1B, none}},
      {VK_SPACE, {' ', ' ', ' ', none}},
  };
  // Indexed by the digit's value, so it starts with the character of Shift+0: index 2 gives '@'.
  const char shiftedDigits[] = ")!@#$%^&*(";
  for (char digit = '0'; digit <= '9'; ++digit) {
    // Only 2 and 6 type something with Shift and Ctrl. VkKeyScanA(0) therefore answers 0x0332:
    // state 3, key '2' (0x32).
    const short shiftedControl = digit == '2' ? 0x00 : digit == '6' ? 0x1E : none;
    rows.push_back({static_cast<BYTE>(digit), {digit, shiftedDigits[digit - '0'], none, shiftedControl}});
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // A letter's key code is its capital in ASCII. For 'C' the row is 'c', 'C', 0x03, with nothing
    // for Shift and Ctrl.
    rows.push_back({static_cast<BYTE>(letter),
                    {static_cast<short>(letter - 'A' + 'a'), letter, static_cast<short>(letter - 'A' + 1), none}});
  }
  // VK_OEM_102 types the same characters as VK_OEM_5 and comes later, so VkKeyScanA never answers
  // it, while MapVirtualKeyA still finds it by its key code.
  const KeyRow punctuation[] = {
      {VK_OEM_1, {';', ':', none, none}},    {VK_OEM_PLUS, {'=', '+', none, none}},
      {VK_OEM_COMMA, {',', '<', none, none}}, {VK_OEM_MINUS, {'-', '_', none, 0x1F}},
      {VK_OEM_PERIOD, {'.', '>', none, none}}, {VK_OEM_2, {'/', '?', none, none}},
      {VK_OEM_3, {'`', '~', none, none}},    {VK_OEM_4, {'[', '{', 0x1B, none}},
      {VK_OEM_5, {'\\', '|', 0x1C, none}},   {VK_OEM_6, {']', '}', 0x1D, none}},
      {VK_OEM_7, {'\'', '"', none, none}},   {VK_OEM_102, {'\\', '|', 0x1C, none}},
  };
  rows.insert(rows.end(), std::begin(punctuation), std::end(punctuation));
  // Added after the main digit row, so that '5' answers key 0x35 and not VK_NUMPAD5.
  for (char digit = '0'; digit <= '9'; ++digit) {
    rows.push_back({static_cast<BYTE>(VK_NUMPAD0 + (digit - '0')), {digit, none, none, none}});
  }
  const KeyRow keypad[] = {
      {VK_MULTIPLY, {'*', '*', none, none}}, {VK_ADD, {'+', '+', none, none}},
      {VK_SUBTRACT, {'-', '-', none, none}}, {VK_DECIMAL, {'.', none, none, none}},
      {VK_DIVIDE, {'/', '/', none, none}},
  };
  rows.insert(rows.end(), std::begin(keypad), std::end(keypad));
  return rows;
}

const std::vector<KeyRow>& layout() {
  // Built once, on the first call, and deliberately never deleted, so the reference stays valid
  // even for calls made while the process shuts down.
  static const std::vector<KeyRow>& rows = *new std::vector<KeyRow>(unitedStatesKeys());
  return rows;
}

struct Keyboard {
  std::bitset<256> held;
};

const win32::SharedState<Keyboard> keyboard;

// Has to be asked before a key indexes the bitset: set, reset and test throw for a position of 256
// or more, and a negative key would become a huge position.
bool isKey(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }

}  // namespace

namespace win32::seam {

void holdKey(int virtualKey) {
  if (!isKey(virtualKey)) return;
  keyboard.lock()->held.set(static_cast<std::size_t>(virtualKey));
}

void releaseKey(int virtualKey) {
  if (!isKey(virtualKey)) return;
  keyboard.lock()->held.reset(static_cast<std::size_t>(virtualKey));
}

}  // namespace win32::seam

extern "C" {

HKL WINAPI GetKeyboardLayout(DWORD) {
  return win32::guarded(HKL(nullptr), []() -> HKL {
    if (win32::failsNow(win32::Failable::GetKeyboardLayout)) return nullptr;
    return kUnitedStatesLayout;
  });
}

BOOL WINAPI GetKeyboardLayoutNameA(LPSTR pwszKLID) {
  return win32::guarded(FALSE, [&]() -> BOOL {
    if (win32::failsNow(win32::Failable::GetKeyboardLayoutNameA)) return FALSE;
    if (pwszKLID == nullptr) return win32::fail(ERROR_NOACCESS, FALSE);
    std::memcpy(pwszKLID, kUnitedStatesLayoutName, KL_NAMELENGTH);
    return TRUE;
  });
}

SHORT WINAPI VkKeyScanA(CHAR ch) {
  return win32::guarded(SHORT(-1), [&]() -> SHORT {
    // The cast keeps characters above 0x7F positive. Where char is signed, 0xFF would otherwise be
    // -1, equal kNoCharacter and match the first empty place in the table.
    const short wanted = static_cast<unsigned char>(ch);
    for (const KeyRow& row : layout()) {
      for (short state = 0; state < 4; ++state) {
        // High byte the shift state, low byte the key: 'A' answers 0x0141, 'a' answers 0x0041.
        if (row.characters[state] == wanted) return static_cast<SHORT>(state << 8 | row.key);
      }
    }
    return -1;
  });
}

UINT WINAPI MapVirtualKeyA(UINT uCode, UINT uMapType) {
  return win32::guarded(UINT(0), [&]() -> UINT {
    if (uMapType != MAPVK_VK_TO_CHAR) return 0;
    // Letter keys answer their capital.
    if (uCode >= 'A' && uCode <= 'Z') return uCode;
    for (const KeyRow& row : layout()) {
      // Answers what the key types without Shift, so VK_OEM_1 gives ';'. An empty place has to
      // become 0 here, as the cast would turn -1 into 0xFFFFFFFF.
      if (row.key == uCode) return row.characters[0] == kNoCharacter ? 0 : static_cast<UINT>(row.characters[0]);
    }
    return 0;
  });
}

SHORT WINAPI GetAsyncKeyState(int vKey) {
  return win32::guarded(SHORT(0), [&]() -> SHORT {
    if (!isKey(vKey)) return 0;
    return keyboard.lock()->held.test(static_cast<std::size_t>(vKey)) ? static_cast<SHORT>(0x8000) : SHORT(0);
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary user32Keyboard("USER32", {
    WIN32_EXPORT(GetKeyboardLayout),
    WIN32_EXPORT(GetKeyboardLayoutNameA),
    WIN32_EXPORT(VkKeyScanA),
    WIN32_EXPORT(MapVirtualKeyA),
    WIN32_EXPORT(GetAsyncKeyState),
});

}  // namespace
