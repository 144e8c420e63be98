// The extensions of a sound description: the atoms after the fields of its version (36
// bytes for version 0, 52 for version 1, 72 for version 2), big-endian as a movie file
// holds them. And the debugger's messages, which go nowhere: no debugger is attached.
#include <algorithm>
#include <cstring>
#include <string>

#include "library.h"
#include "memory.h"

namespace qtimpl {

namespace {

uint32_t BigEndian32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

size_t FieldsOfVersion(int16_t version) {
  switch (version) {
    case 0:
      return sizeof(SoundDescription);
    case 1:
      return sizeof(SoundDescription) + 16;
    case 2:
      return sizeof(SoundDescription) + 36;
    default:
      return 0;
  }
}

}  // namespace

// The whole atom of that type, its size and type included, in a new handle.
OSErr GetSoundDescriptionExtension(SoundDescriptionHandle desc, Handle* extension, OSType idType) {
  Check(desc != nullptr && extension != nullptr, paramErr);
  *extension = nullptr;
  const HandleBytes bytes = BytesOf(reinterpret_cast<Handle>(desc));
  Check(bytes.size >= static_cast<Size>(sizeof(SoundDescription)), paramErr);
  SoundDescription fields;
  std::memcpy(&fields, bytes.data, sizeof fields);
  const size_t start = FieldsOfVersion(fields.version);
  const size_t end =
      std::min<size_t>(static_cast<size_t>(bytes.size), fields.descSize > 0 ? static_cast<size_t>(fields.descSize) : 0);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data);
  for (size_t at = start; start != 0 && at + 8 <= end;) {
    const uint32_t size = BigEndian32(data + at);
    if (size < 8 || size > end - at) break;
    if (BigEndian32(data + at + 4) == idType) {
      *extension = NewHandleWith(data + at, static_cast<Size>(size));
      return noErr;
    }
    at += size;
  }
  return cannotFindAtomErr;
}

void DebugStr(ConstStr255Param) {}

}  // namespace qtimpl
