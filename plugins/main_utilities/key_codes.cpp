// KeyCodesKZV: the keyboard layout, and the keys of characters and characters of keys.
#include <windows.h>

#include "system_utilities.h"

namespace {

KeyCodesFields* KeyCodesData(REALobject object) { return ClassData<KeyCodesFields>(object, gKeyCodesClass); }

// The key that types `ascii` (its low byte), in the key's low byte of the answer.
BYTE KeyOfCharacter(int32_t ascii) { return LOBYTE(VkKeyScanA(static_cast<CHAR>(static_cast<BYTE>(ascii)))); }

}  // namespace

void KeyCodesConstructor(REALobject object) {
  KeyCodesFields* fields = KeyCodesData(object);
  fields->layout = GetKeyboardLayout(0);
  fields->lastError = fields->layout != nullptr ? 0 : -1;
}

REALstring KeyCodesName(REALobject, int32_t) {
  CHAR name[KL_NAMELENGTH + 1] = {};
  if (!GetKeyboardLayoutNameA(name)) return nullptr;
  return StringFromCString(name, kREALEncodingMacRoman);
}

void KeyCodesUpdate(REALobject object) { KeyCodesData(object)->lastError = 0; }

int32_t KeyCodesAsciiToKeyCode(REALobject, int32_t ascii) { return KeyOfCharacter(ascii); }

int32_t KeyCodesKeyCodeToAscii(REALobject, int32_t keyCode) {
  return LOBYTE(MapVirtualKeyA(static_cast<UINT>(keyCode), MAPVK_VK_TO_CHAR));
}

RBBoolean KeyCodesTestForKeyDown(REALobject, int32_t keyCode) { return GetAsyncKeyState(keyCode) < 0; }

RBBoolean KeyCodesTestForAsciiKeyDown(REALobject, int32_t ascii) { return GetAsyncKeyState(KeyOfCharacter(ascii)) < 0; }
