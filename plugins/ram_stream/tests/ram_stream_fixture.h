// Drives RamStreamKZV through the substitute host, as a REALbasic program would.
#pragma once

#include <plugin_test.h>

#include <string>
#include <vector>

class RamStreamTest : public rbhost::testing::PluginTest {
 protected:
  RamStreamTest() : PluginTest("KZVRamStreamPlugin") {}

  // The default guess of 0 is below 2, so the stream starts with the 32768-byte default buffer.
  rbhost::ObjectRef Create(int32_t guessSize = 0) {
    return host().callGlobal("CreateRamStreamKZV", {guessSize}).object();
  }
  rbhost::Value Call(const rbhost::ObjectRef& stream, const char* method, std::vector<rbhost::Value> args = {}) {
    return host().call(stream, method, std::move(args));
  }
  int32_t Int(const rbhost::ObjectRef& stream, const char* property) { return host().get(stream, property).integer(); }
  bool Flag(const rbhost::ObjectRef& stream, const char* property) { return host().get(stream, property).boolean(); }
  void Set(const rbhost::ObjectRef& stream, const char* property, rbhost::Value value) {
    host().set(stream, property, value);
  }
  // The bytes carry no text encoding, so the tests can pass arbitrary binary data, zeros included.
  rbhost::StringRef Bytes(const std::string& bytes) { return host().string(bytes, kREALEncodingUnknown); }
  void Write(const rbhost::ObjectRef& stream, const std::string& bytes) { Call(stream, "Write", {Bytes(bytes)}); }

  // Everything up to Length, read without moving Position.
  std::string Contents(const rbhost::ObjectRef& stream) {
    // Look starts at Position, so Position has to be 0 while the bytes are taken and is put back
    // afterwards. Tests can then check Position after calling this. A stream without a buffer
    // yields nothing here even if its Length is above 0.
    const int32_t position = Int(stream, "Position");
    Set(stream, "Position", 0);
    std::string bytes = Call(stream, "Look", {Int(stream, "Length")}).text();
    Set(stream, "Position", position);
    return bytes;
  }
};
