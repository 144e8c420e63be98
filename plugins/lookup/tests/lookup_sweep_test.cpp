// Both look-ups, the indexed methods and Close with every failure point in turn, on an
// entry of the test table and one of the hosts file. A look-up that did not meet the point
// answers the whole entry; one that met it answers nil, or an object each of whose parts
// is right or missing as the failure left it (a string not made, a list left empty).
// Nothing is left behind.
#include <win32_test_sockets.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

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

// An entry as the test table or the hosts file gives it: at most one alias, at most two
// addresses.
struct Entry {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<std::string> addresses;
};

const std::string& Nth(const std::vector<std::string>& list, size_t i) {
  static const std::string kNone;
  return i < list.size() ? list[i] : kNone;
}

// A list's i-th item as an answer gives it: nil past its end.
MaybeText NthOrNil(const std::vector<std::string>& list, size_t i) {
  return i < list.size() ? MaybeText(list[i]) : std::nullopt;
}

// What an answer holds; `whole` when its look-up met no failure point. Each part is
// noted in `parts` against the whole entry.
void ExpectEntry(rbhost::Host& host, const Value& answer, const Entry& entry, bool whole, SweepAnswer& parts) {
  const Value name = host.get(answer, "Name");
  const int32_t aliases = host.get(answer, "AliasCount").integer();
  const int32_t addresses = host.get(answer, "AddressesCount").integer();
  const Value address = host.get(answer, "Address");
  const Value alias = host.call(answer, "Aliases", {0});
  const Value first = host.call(answer, "Addresses", {0});
  const Value second = host.call(answer, "Addresses", {1});
  const auto aliasCount = static_cast<int32_t>(entry.aliases.size());
  const auto addressCount = static_cast<int32_t>(entry.addresses.size());
  parts.part("Name", TextOrNil(name), MaybeText(entry.name));
  parts.part("AliasCount", aliases, aliasCount);
  parts.part("Aliases(0)", TextOrNil(alias), NthOrNil(entry.aliases, 0));
  parts.part("AddressesCount", addresses, addressCount);
  parts.part("Address", TextOrNil(address), NthOrNil(entry.addresses, 0));
  parts.part("Addresses(0)", TextOrNil(first), NthOrNil(entry.addresses, 0));
  parts.part("Addresses(1)", TextOrNil(second), NthOrNil(entry.addresses, 1));
  if (whole) {
    EXPECT_EQ(name.text(), entry.name);
    EXPECT_EQ(aliases, aliasCount);
    EXPECT_EQ(alias.isNil() ? "" : alias.text(), Nth(entry.aliases, 0));
    EXPECT_EQ(addresses, addressCount);
    EXPECT_EQ(address.text(), Nth(entry.addresses, 0));
    EXPECT_EQ(first.text(), Nth(entry.addresses, 0));
    EXPECT_EQ(second.isNil() ? "" : second.text(), Nth(entry.addresses, 1));
  } else {
    ExpectNilOr(name, entry.name, "Name");
    EXPECT_TRUE(aliases == 0 || aliases == aliasCount) << aliases;
    ExpectNilOr(alias, Nth(entry.aliases, 0), "Aliases(0)");
    EXPECT_TRUE(aliases != 0 || alias.isNil());
    EXPECT_TRUE(addresses == 0 || addresses == addressCount) << addresses;
    ExpectNilOr(first, Nth(entry.addresses, 0), "Addresses(0)");
    ExpectNilOr(second, Nth(entry.addresses, 1), "Addresses(1)");
    ExpectNilOr(address, Nth(entry.addresses, 0), "Address");
    EXPECT_TRUE(address.isNil() || !first.isNil()) << "Address without Addresses(0)";
  }
  EXPECT_TRUE(host.call(answer, "Aliases", {aliasCount}).isNil());
  EXPECT_TRUE(host.call(answer, "Addresses", {addressCount}).isNil());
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
    UseHostsFile();
    win32test::addHostEntry("files.example.test", {"fs"}, {"10.0.0.7", "192.168.4.20"});
    const Entry table{"files.example.test", {"fs"}, {kFirst, kSecond}};
    const Entry localhost{"localhost", {}, {kLoopback}};
    const std::tuple<const char*, Value, const Entry&> lookUps[] = {
        {"LookupHostbyNameKZV", Name("fs"), table},
        {"LookupHostbyAddressKZV", Address(kFirst), table},
        {"LookupHostbyNameKZV", Name("localhost"), localhost},
        {"LookupHostbyAddressKZV", Address(kLoopback), localhost}};
    for (const auto& [method, argument, entry] : lookUps) {
      SCOPED_TRACE(std::string(method) + " " + entry.name);
      const bool metBefore = point.hit();
      const Value answer = host.callGlobal(method, {argument});
      const bool metHere = point.hit() && !metBefore;
      if (!parts.part(method, !answer.isNil())) {
        EXPECT_TRUE(metHere) << "nil without a failure";
        continue;
      }
      ExpectEntry(host, answer, entry, !metHere, parts);
      ExpectCloseEmpties(host, answer);
    }
    return parts;
  });
}

}  // namespace
}  // namespace lookup
