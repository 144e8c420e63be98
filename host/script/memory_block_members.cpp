// MemoryBlock: its size, its bytes read and written as bytes, 16- and 32-bit integers in
// the block's byte order, and strings. Offsets outside the block are refused; a block of
// unknown size (made over outside bytes) is the program's to read as it sees fit.
#include <cstring>

#include "native_members.h"
#include "script_error.h"

namespace rbscript {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

namespace {

uint8_t* Bytes(Host& host, const ObjectRef& self, int32_t offset, int32_t count, const char* member) {
  uint8_t* bytes = host.memoryBlockBytes(self);
  int32_t size = host.memoryBlockSize(self);
  if (bytes == nullptr) throw ScriptError(std::string(member) + ": the MemoryBlock has no bytes");
  if (offset < 0 || count < 0 || (size >= 0 && static_cast<int64_t>(offset) + count > size)) {
    throw ScriptError(std::string(member) + ": " + std::to_string(count) + " bytes at offset " +
                      std::to_string(offset) + " are outside the MemoryBlock of " + std::to_string(size) + " bytes");
  }
  return bytes + offset;
}

// An integer of Width bytes at the offset, in the block's byte order.
template <int Width>
uint32_t ReadWord(Host& host, const ObjectRef& self, const NativeArgs& args, const char* member) {
  const uint8_t* p = Bytes(host, self, IntegerArgument(args[0], member), Width, member);
  bool little = host.memoryBlockLittleEndian(self);
  uint32_t v = 0;
  for (int i = 0; i < Width; ++i) v = (v << 8) | p[little ? Width - 1 - i : i];
  return v;
}

template <int Width>
void WriteWord(Host& host, const ObjectRef& self, const NativeArgs& args, const Value& value, const char* member) {
  uint8_t* p = Bytes(host, self, IntegerArgument(args[0], member), Width, member);
  bool little = host.memoryBlockLittleEndian(self);
  auto v = static_cast<uint32_t>(IntegerArgument(value, member));
  for (int i = 0; i < Width; ++i) p[little ? i : Width - 1 - i] = static_cast<uint8_t>(v >> (8 * i));
}

Value Size(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.memoryBlockSize(self)); }

Value GetByte(Host& host, const ObjectRef& self, const NativeArgs& args) {
  return Value(static_cast<int32_t>(ReadWord<1>(host, self, args, "Byte")));
}
void SetByte(Host& host, const ObjectRef& self, const NativeArgs& args, const Value& value) {
  WriteWord<1>(host, self, args, value, "Byte");
}

Value GetShort(Host& host, const ObjectRef& self, const NativeArgs& args) {
  return Value(static_cast<int32_t>(static_cast<int16_t>(ReadWord<2>(host, self, args, "Short"))));
}
void SetShort(Host& host, const ObjectRef& self, const NativeArgs& args, const Value& value) {
  WriteWord<2>(host, self, args, value, "Short");
}

Value GetLong(Host& host, const ObjectRef& self, const NativeArgs& args) {
  return Value(static_cast<int32_t>(ReadWord<4>(host, self, args, "Long")));
}
void SetLong(Host& host, const ObjectRef& self, const NativeArgs& args, const Value& value) {
  WriteWord<4>(host, self, args, value, "Long");
}

// The bytes as they are, in a string of no particular encoding.
Value GetStringValue(Host& host, const ObjectRef& self, const NativeArgs& args) {
  int32_t length = IntegerArgument(args[1], "StringValue");
  const uint8_t* p = Bytes(host, self, IntegerArgument(args[0], "StringValue"), length, "StringValue");
  return Value(host.string(std::string_view(reinterpret_cast<const char*>(p), length), kREALEncodingUnknown));
}

// Writes the string's bytes, at most `length` of them; the rest of the range is left as it was.
void SetStringValue(Host& host, const ObjectRef& self, const NativeArgs& args, const Value& value) {
  int32_t length = IntegerArgument(args[1], "StringValue");
  uint8_t* p = Bytes(host, self, IntegerArgument(args[0], "StringValue"), length, "StringValue");
  std::string text = StringArgument(value, "StringValue");
  std::memcpy(p, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(length)));
}

Value GetLittleEndian(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(host.memoryBlockLittleEndian(self));
}
void SetLittleEndian(Host& host, const ObjectRef& self, const NativeArgs&, const Value& value) {
  host.setMemoryBlockLittleEndian(self, BooleanArgument(value, "LittleEndian"));
}

const NativeMember kMembers[] = {
    {"Size", 0, Size, nullptr},
    {"Byte", 1, GetByte, SetByte},
    {"Short", 1, GetShort, SetShort},
    {"Long", 1, GetLong, SetLong},
    {"StringValue", 2, GetStringValue, SetStringValue},
    {"LittleEndian", 0, GetLittleEndian, SetLittleEndian},
};

// New MemoryBlock(size): nil for a negative size.
ObjectRef Construct(Host& host, const NativeArgs& args) {
  return host.memoryBlock(IntegerArgument(args[0], "New MemoryBlock"));
}

}  // namespace

const NativeClass kMemoryBlockClass{rbhost::BuiltIn::MemoryBlock, kMembers, std::size(kMembers), Construct, 1};

}  // namespace rbscript
