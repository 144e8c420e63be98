// Both look-ups, the indexed methods and Close with every failure point in turn. A
// look-up that did not meet the point answers the whole entry of the test table; one that
// met it answers nil, or an object each of whose parts is right or missing as the failure
// left it (a string not made, a list left empty). Nothing is left behind.
#include <win32_test_sockets.h>

#include <optional>
#include <string>

#include "lookup_test.h"

namespace lookup {
namespace {

using LookupSweepTest = LookupTest;
using rbhost::testing::SweepAnswer;
using rbhost::testing::TextOrNil;
using MaybeText = std::optional<std::string>;  // nil as nullopt

const std::string kFirst("\x0A\x00\x00\x07", 4);   // 10.0.0.7
const std::string kSecond("\xC0\xA8\x04\x14", 4);  // 192.168.4.20

void ExpectNilOr(const Value& value, const std::string& expected, const char* what) {
  if (!value.isNil()) {
    EXPECT_EQ(value.text(), expected) << what;
  }
}

// What an answer holds; `whole` when its look-up met no failure point. Each part is
// noted in `parts` against the whole entry.
void ExpectTheTableEntry(rbhost::Host& host, const Value& answer, bool whole, SweepAnswer& parts) {
  const Value name = host.get(answer, "Name");
  const int32_t aliases = host.get(answer, "AliasCount").integer();
  const int32_t addresses = host.get(answer, "AddressesCount").integer();
  const Value address = host.get(answer, "Address");
  const Value alias = host.call(answer, "Aliases", {0});
  const Value first = host.call(answer, "Addresses", {0});
  const Value second = host.call(answer, "Addresses", {1});
  parts.part("Name", TextOrNil(name), MaybeText("files.example.test"));
  parts.part("AliasCount", aliases, 1);
  parts.part("Aliases(0)", TextOrNil(alias), MaybeText("fs"));
  parts.part("AddressesCount", addresses, 2);
  parts.part("Address", TextOrNil(address), MaybeText(kFirst));
  parts.part("Addresses(0)", TextOrNil(first), MaybeText(kFirst));
  parts.part("Addresses(1)", TextOrNil(second), MaybeText(kSecond));
  if (whole) {
    EXPECT_EQ(name.text(), "files.example.test");
    EXPECT_EQ(aliases, 1);
    EXPECT_EQ(alias.text(), "fs");
    EXPECT_EQ(addresses, 2);
    EXPECT_EQ(address.text(), kFirst);
    EXPECT_EQ(first.text(), kFirst);
    EXPECT_EQ(second.text(), kSecond);
  } else {
    ExpectNilOr(name, "files.example.test", "Name");
    EXPECT_TRUE(aliases == 0 || aliases == 1) << aliases;
    ExpectNilOr(alias, "fs", "Aliases(0)");
    EXPECT_TRUE(aliases != 0 || alias.isNil());
    EXPECT_TRUE(addresses == 0 || addresses == 2) << addresses;
    ExpectNilOr(first, kFirst, "Addresses(0)");
    ExpectNilOr(second, kSecond, "Addresses(1)");
    ExpectNilOr(address, kFirst, "Address");
    EXPECT_TRUE(address.isNil() || !first.isNil()) << "Address without Addresses(0)";
  }
  EXPECT_TRUE(host.call(answer, "Aliases", {1}).isNil());
  EXPECT_TRUE(host.call(answer, "Addresses", {2}).isNil());
}

// Close empties the answer, and a second Close finds nothing more to release.
void ExpectCloseEmpties(rbhost::Host& host, const Value& answer) {
  for (int round = 0; round < 2; ++round) {
    host.call(answer, "Close");
    EXPECT_TRUE(host.get(answer, "Name").isNil());
    EXPECT_TRUE(host.get(answer, "Address").isNil());
    EXPECT_EQ(host.get(answer, "AliasCount").integer(), 0);
    EXPECT_EQ(host.get(answer, "AddressesCount").integer(), 0);
    EXPECT_TRUE(host.call(answer, "Aliases", {0}).isNil());
    EXPECT_TRUE(host.call(answer, "Addresses", {0}).isNil());
  }
}

TEST_F(LookupSweepTest, LookUpByNameAndByAddress) {
  Sweep("DNS look-up", [&](rbhost::Host& host, const rbhost::testing::SweepPoint& point) {
    SweepAnswer parts;
    win32test::addHostEntry("files.example.test", {"fs"}, {"10.0.0.7", "192.168.4.20"});
    const std::pair<const char*, Value> lookUps[] = {{"LookupHostbyNameKZV", Name("fs")},
                                                     {"LookupHostbyAddressKZV", Address(kFirst)}};
    for (const auto& [method, argument] : lookUps) {
      SCOPED_TRACE(method);
      const bool metBefore = point.hit();
      const Value answer = host.callGlobal(method, {argument});
      const bool metHere = point.hit() && !metBefore;
      if (!parts.part(method, !answer.isNil())) {
        EXPECT_TRUE(metHere) << "nil without a failure";
        continue;
      }
      ExpectTheTableEntry(host, answer, !metHere, parts);
      ExpectCloseEmpties(host, answer);
    }
    return parts;
  });
}

}  // namespace
}  // namespace lookup
