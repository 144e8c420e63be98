// Strings: hash, encodings, four-character codes, copies, XOR, objects by class name.
#include <rb/global_buffer.h>

#include <cstring>

#include <rb/four_char_codes.h>
#include "main_utilities.h"

int32_t GetHash32(REALstring s) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(StringChars(s));
  const uint32_t length = StringLength(s);
  uint32_t hash = length + 1;
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t c = bytes[i];
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';  // the "C" locale's lower case
    hash = c ^ ((hash << 3) | (hash >> 29));
  }
  return static_cast<int32_t>(hash);
}

REALobject NewInstance(REALstring className) { return PluginNewInstance(StringChars(className)); }

int32_t GetEncodingOfString(REALstring s) {
  if (s == nullptr) return 0;
  return static_cast<int32_t>(REALGetStringEncoding(s));
}

void SetEncodingOfString(REALstring s, int32_t encoding) {
  if (s != nullptr) REALSetStringEncoding(s, static_cast<uint32_t>(encoding));
}

REALstring StringFromOSTypeCode(int32_t code) { return StringFromOSType(static_cast<uint32_t>(code)); }

int32_t OSTypeFromStringText(REALstring text) { return static_cast<int32_t>(OSTypeFromString(text)); }

REALstring CloneString(REALstring s) {
  if (s == nullptr) return nullptr;
  return StringFromBytes(StringChars(s), static_cast<int32_t>(StringLength(s)), REALGetStringEncoding(s));
}

// Every whole group of four bytes is XORed with the low byte of `value` repeated; the
// last length MOD 4 bytes stay as they are. Applying it twice gives the string back.
REALstring BitwiseXORStringBytes(REALstring s, int32_t value) {
  const int32_t length = static_cast<int32_t>(StringLength(s));
  if (s == nullptr || length <= 0) return nullptr;
  GlobalBuffer work(static_cast<size_t>(length) + 4);
  if (!work) return nullptr;
  const uint32_t mask = (static_cast<uint32_t>(value) & 0xFF) * 0x01010101u;
  const char* source = StringChars(s);
  char* target = work.chars();
  const int32_t whole = length - length % 4;
  for (int32_t i = 0; i < whole; i += 4) {
    uint32_t group;
    std::memcpy(&group, source + i, 4);
    group ^= mask;
    std::memcpy(target + i, &group, 4);
  }
  std::memcpy(target + whole, source + whole, static_cast<size_t>(length - whole));
  return StringFromBytes(target, length, kREALEncodingUnknown);
}
