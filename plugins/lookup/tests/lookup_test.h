// What the DNSLookupKZV suites share: the plug-in in a fresh host whose look-ups read
// a hosts file written for the test, and raw address strings as a program builds them.
#pragma once

#include <win32_test_sockets.h>

#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <fstream>
#include <string>

namespace lookup {

using rbhost::Value;

inline const std::string kLoopback("\x7F\x00\x00\x01", 4);

// The hosts file Debian 12 installs on a machine called debian (its host.conf says
// `multi on`): whatever this machine's own file holds, look-ups answer from it.
class DebianHostsFile {
 public:
  DebianHostsFile() {
    std::ofstream(tree_.path("hosts")) << "127.0.0.1\tlocalhost\n"
                                       << "127.0.1.1\tdebian\n"
                                       << "\n"
                                       << "# The following lines are desirable for IPv6 capable hosts\n"
                                       << "::1     localhost ip6-localhost ip6-loopback\n"
                                       << "ff02::1 ip6-allnodes\n"
                                       << "ff02::2 ip6-allrouters\n";
  }
  // Look-ups read this file until the next reset of the substitute.
  void use() const { win32test::useHostsFile(tree_.path("hosts")); }

 private:
  kzv::TempTree tree_;
};

class LookupTest : public rbhost::testing::PluginTest {
 protected:
  LookupTest() : PluginTest("KZVLookupPlugin") {}

  void SetUp() override {
    PluginTest::SetUp();
    hosts_.use();
  }

  // The hosts file again, after a restart or in a sweep's fresh host.
  void UseHostsFile() const { hosts_.use(); }

  // Four raw bytes in network order, as LookupHostbyAddressKZV takes an address.
  Value Address(const std::string& bytes) { return Value(host().string(bytes, kREALEncodingUnknown)); }
  Value Name(const std::string& text) { return Value(host().string(text)); }

  Value ByName(const std::string& name) { return host().callGlobal("LookupHostbyNameKZV", {Name(name)}); }
  Value ByAddress(const std::string& bytes) { return host().callGlobal("LookupHostbyAddressKZV", {Address(bytes)}); }

 private:
  DebianHostsFile hosts_;
};

}  // namespace lookup
