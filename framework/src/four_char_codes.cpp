/*
 * Packs the start of a host string into a 32-bit code and unpacks a code into a four-byte string.
 * Packing reads a Mac Roman copy when the host can make one, and otherwise the string's own bytes.
 */
#include "rb/four_char_codes.h"

namespace {

uint32_t CodeFromBytes(REALstring text) {
  uint32_t code = 0x20202020;
  const auto* bytes = reinterpret_cast<const unsigned char*>(StringChars(text));
  const uint32_t length = StringLength(text) < 4 ? StringLength(text) : 4;
  for (uint32_t i = 0; i < length; ++i) {
    const uint32_t shift = 24 - 8 * i;
    // Clears the padding space before setting the byte: "AB" puts 0x41 at shift 24 and 0x42 at
    // shift 16, giving 0x41422020.
    code = (code & ~(0xFFu << shift)) | (static_cast<uint32_t>(bytes[i]) << shift);
  }
  return code;
}

}  // namespace

uint32_t OSTypeFromString(REALstring text) {
  if (text != nullptr && HostVersion() >= 5.0) {
    if (REALstring macRoman = REALConvertString(text, kREALEncodingMacRoman)) {
      const uint32_t code = CodeFromBytes(macRoman);
      // The copy is released only after its bytes have been read.
      REALUnlockString(macRoman);
      return code;
    }
  }
  return CodeFromBytes(text);
}

REALstring StringFromOSType(uint32_t code) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(code >> 24), static_cast<unsigned char>(code >> 16),
                                  static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
  const bool ascii = ((code & 0x80808080u) == 0);
  return StringFromBytes(bytes, 4, ascii ? kREALEncodingASCII : kREALEncodingMacRoman);
}
