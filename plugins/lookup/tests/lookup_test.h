// What the DNSLookupKZV suites share: the deliverable in a fresh host, and raw address
// strings as a program builds them.
#pragma once

#include <plugin_test.h>

#include <string>

namespace lookup {

using rbhost::Value;

class LookupTest : public rbhost::testing::PluginTest {
 protected:
  LookupTest() : PluginTest("KZVLookupPlugin") {}

  // Four raw bytes in network order, as LookupHostbyAddressKZV takes an address.
  Value Address(const std::string& bytes) { return Value(host().string(bytes, kREALEncodingUnknown)); }
  Value Name(const std::string& text) { return Value(host().string(text)); }

  Value ByName(const std::string& name) { return host().callGlobal("LookupHostbyNameKZV", {Name(name)}); }
  Value ByAddress(const std::string& bytes) { return host().callGlobal("LookupHostbyAddressKZV", {Address(bytes)}); }
};

inline const std::string kLoopback("\x7F\x00\x00\x01", 4);

}  // namespace lookup
