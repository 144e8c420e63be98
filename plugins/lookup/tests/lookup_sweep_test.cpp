// A look-up with every failure point in turn: the answer is nil, or each of its parts is
// either right or missing as the failure left it, and nothing is left behind.
#include <win32_test_sockets.h>

#include "lookup_test.h"

namespace lookup {
namespace {

using LookupSweepTest = LookupTest;

void ExpectNilOr(const Value& value, const std::string& expected, const char* what) {
  if (!value.isNil()) {
    EXPECT_EQ(value.text(), expected) << what;
  }
}

TEST_F(LookupSweepTest, LookUpByNameAndByAddress) {
  Sweep("DNS look-up", [&](rbhost::Host& host, const rbhost::testing::SweepPoint&) {
    win32test::addHostEntry("files.example.test", {"fs"}, {"10.0.0.7", "192.168.4.20"});
    for (const Value& answer : {ByName("fs"), ByAddress(std::string("\x0A\x00\x00\x07", 4))}) {
      if (answer.isNil()) continue;
      ExpectNilOr(host.get(answer, "Name"), "files.example.test", "Name");
      const int32_t aliases = host.get(answer, "AliasCount").integer();
      EXPECT_TRUE(aliases == 0 || aliases == 1) << aliases;
      ExpectNilOr(host.call(answer, "Aliases", {0}), "fs", "Aliases(0)");
      const int32_t addresses = host.get(answer, "AddressesCount").integer();
      EXPECT_TRUE(addresses == 0 || addresses == 2) << addresses;
      ExpectNilOr(host.call(answer, "Addresses", {1}), std::string("\xC0\xA8\x04\x14", 4), "Addresses(1)");
      ExpectNilOr(host.get(answer, "Address"), std::string("\x0A\x00\x00\x07", 4), "Address");
      host.call(answer, "Close");
    }
  });
}

}  // namespace
}  // namespace lookup
