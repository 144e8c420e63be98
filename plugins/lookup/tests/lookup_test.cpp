// DNSLookupKZV and the two look-ups, driven by declared names through the substitute
// host. A Debian hosts file written for the suite answers the loopback names; every other
// host comes from the sockets library's test table, so that no test needs the network.
#include <winsock.h>
#include <win32_test_control.h>

#include "lookup_test.h"

namespace lookup {
namespace {

// Checks the look-ups from the program's side: the tests get an answer through ByName or
// ByAddress, then read it by property and method name. SetUp puts one entry with two aliases and
// two addresses into the test table, and tests that need another shape add their own. Failures are
// switched on in the sockets table, the allocator or the host's entries, and the tests then check
// which parts of the answer are nil. kFirst is given a length because its zero bytes would end a
// plain literal.
const std::string kFirst("\x0A\x00\x00\x07", 4);    // 10.0.0.7
const std::string kSecond("\xC0\xA8\x04\x14", 4);   // 192.168.4.20

class DNSLookupTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    win32test::addHostEntry("files.example.test", {"fs", "storage.example.test"}, {"10.0.0.7", "192.168.4.20"});
  }

  Value Text(const Value& answer, const char* member, int32_t index) {
    return host().call(answer, member, {index});
  }
};

TEST_F(DNSLookupTest, LocalhostAnswersItsAddressAsFourRawBytes) {
  const Value answer = ByName("localhost");
  ASSERT_FALSE(answer.isNil());
  EXPECT_EQ(host().get(answer, "Name").text(), "localhost");
  EXPECT_EQ(host().get(answer, "AddressType").integer(), AF_INET);
  const Value address = host().get(answer, "Address");
  EXPECT_EQ(address.text(), kLoopback);
  EXPECT_EQ(host().stringEncoding(address.stringRef()), kREALEncodingUnknown);
  ASSERT_EQ(host().get(answer, "AddressesCount").integer(), 1);
  EXPECT_EQ(Text(answer, "Addresses", 0).text(), kLoopback);
  // With one address the valid index is 0 alone; 1 equals the count and -1 is below it, and both
  // are refused before the array is read.
  EXPECT_TRUE(Text(answer, "Addresses", 1).isNil());
  EXPECT_TRUE(Text(answer, "Addresses", -1).isNil());
}

TEST_F(DNSLookupTest, TheLoopbackAddressResolvesToANameThatResolvesBack) {
  const Value answer = ByAddress(kLoopback);
  ASSERT_FALSE(answer.isNil());
  const Value name = host().get(answer, "Name");
  EXPECT_EQ(name.text(), "localhost");
  EXPECT_EQ(host().stringEncoding(name.stringRef()), kREALEncodingUTF8);
  EXPECT_EQ(host().get(ByName(name.text()), "Address").text(), kLoopback) << name.text();
}

// The file's IPv6 entries name localhost too, with aliases of their own: an IPv4 look-up
// leaves them out, so localhost has one address and no alias, and a name that only they
// give is no IPv4 host.
TEST_F(DNSLookupTest, TheIpv6EntriesOfTheHostsFileAreNoPartOfAnAnswer) {
  const Value answer = ByName("localhost");
  ASSERT_FALSE(answer.isNil());
  EXPECT_EQ(host().get(answer, "AliasCount").integer(), 0);
  EXPECT_EQ(host().get(answer, "AddressesCount").integer(), 1);
  for (const char* name : {"ip6-localhost", "ip6-loopback", "ip6-allnodes"}) {
    EXPECT_TRUE(ByName(name).isNil()) << name;
  }
}

TEST_F(DNSLookupTest, AliasesAndSeveralAddresses) {
  // Asked by an alias or by the second address, the answer is the same entry: Name is the official
  // name and Address stays the first address, not the one asked for.
  for (const Value& answer : {ByName("storage.example.test"), ByAddress(kSecond)}) {
    ASSERT_FALSE(answer.isNil());
    EXPECT_EQ(host().get(answer, "Name").text(), "files.example.test");
    ASSERT_EQ(host().get(answer, "AliasCount").integer(), 2);
    EXPECT_EQ(Text(answer, "Aliases", 0).text(), "fs");
    EXPECT_EQ(host().stringEncoding(Text(answer, "Aliases", 1).stringRef()), kREALEncodingUTF8);
    EXPECT_EQ(Text(answer, "Aliases", 1).text(), "storage.example.test");
    EXPECT_TRUE(Text(answer, "Aliases", 2).isNil());
    ASSERT_EQ(host().get(answer, "AddressesCount").integer(), 2);
    EXPECT_EQ(Text(answer, "Addresses", 0).text(), kFirst);
    EXPECT_EQ(Text(answer, "Addresses", 1).text(), kSecond);
    EXPECT_EQ(host().get(answer, "Address").text(), kFirst);
  }
}

TEST_F(DNSLookupTest, ANameWithoutAliases) {
  const Value answer = ByName("localhost");
  ASSERT_EQ(host().get(answer, "AliasCount").integer(), 0);
  EXPECT_TRUE(Text(answer, "Aliases", 0).isNil());
}

TEST_F(DNSLookupTest, AnAddressIsFourRawBytesNotDottedText) {
  // "10.0.0.7" is taken as the bytes of "10.0": 49.48.46.48.
  win32test::addHostEntry("dotted.example.test", {}, {"49.48.46.48"});
  EXPECT_EQ(host().get(ByAddress("10.0.0.7"), "Name").text(), "dotted.example.test");
}

TEST_F(DNSLookupTest, BadInputAndFailedLookUpsGiveNil) {
  for (const char* method : {"LookupHostbyNameKZV", "LookupHostbyAddressKZV"}) {
    EXPECT_TRUE(host().callGlobal(method, {Value::nil()}).isNil()) << method;
  }
  // Fewer than four bytes are no address.
  for (const std::string& bytes : {std::string("\x7F", 1), std::string("\x7F\x00\x00", 3)}) {
    EXPECT_TRUE(ByAddress(bytes).isNil()) << bytes.size() << " bytes";
  }
  for (const char* call : {"gethostbyname", "gethostbyaddr"}) win32test::failEveryCall(call, WSAHOST_NOT_FOUND);
  EXPECT_TRUE(ByName("no-such-host.example.test").isNil());
  EXPECT_TRUE(ByAddress(kFirst).isNil());
  for (const char* call : {"gethostbyname", "gethostbyaddr"}) win32test::failCall(call, 0);

  host().failEntry("PluginNewInstance");
  EXPECT_TRUE(ByName("fs").isNil());
}

TEST_F(DNSLookupTest, LookUpsNeedTheSocketsLibraryTheHostStarted) {
  // The look-ups do not start the sockets library themselves, so ending the host's start makes
  // them fail; the WSAStartup further down puts it back.
  ASSERT_EQ(WSACleanup(), 0);
  EXPECT_TRUE(ByName("localhost").isNil());
  EXPECT_TRUE(ByAddress(kLoopback).isNil());
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_FALSE(ByName("localhost").isNil());
}

TEST_F(DNSLookupTest, CloseReleasesEverythingAndTwiceIsHarmless) {
  const Value answer = ByName("fs");
  // The program's string takes the place of the looked-up one in the field, and Close has to
  // release whichever string is there.
  host().set(answer, "Name", Name("renamed by the program"));
  for (int round = 0; round < 2; ++round) {
    host().call(answer, "Close");
    EXPECT_TRUE(host().get(answer, "Name").isNil());
    EXPECT_TRUE(host().get(answer, "Address").isNil());
    EXPECT_EQ(host().get(answer, "AliasCount").integer(), 0);
    EXPECT_EQ(host().get(answer, "AddressesCount").integer(), 0);
    EXPECT_TRUE(Text(answer, "Aliases", 0).isNil());
    EXPECT_TRUE(Text(answer, "Addresses", 0).isNil());
  }
  // The answer object is still held here, so a zero count shows that Close alone gave up the
  // strings, including the second reference in Address.
  EXPECT_EQ(host().liveStrings(), 0u);
}

TEST_F(DNSLookupTest, CountsTheProgramAssignsReachNoFurtherThanTheArrays) {
  const Value answer = ByName("fs");
  host().set(answer, "AliasCount", 1000);
  EXPECT_EQ(Text(answer, "Aliases", 1).text(), "storage.example.test");
  // The raised count no longer stops index 2, the block does: two aliases take 2 * 4 + 10 = 18
  // bytes, and (18 - 10) / 4 gives 2 entries.
  EXPECT_TRUE(Text(answer, "Aliases", 2).isNil());
  EXPECT_TRUE(Text(answer, "Aliases", 999).isNil());
  // A count set lower hides entries, and the release still finds them all.
  host().set(answer, "AddressesCount", 0);
  EXPECT_TRUE(Text(answer, "Addresses", 0).isNil());
}

TEST_F(DNSLookupTest, AFailedArrayLeavesThatListEmpty) {
  struct Case {
    unsigned failingAllocation;
    int32_t aliases, addresses;
    bool address;
  };
  const Case cases[] = {{1, 0, 2, true}, {2, 2, 0, false}};
  for (const Case& c : cases) {
    win32test::failCall("GlobalAlloc", c.failingAllocation);
    const Value answer = ByName("fs");
    ASSERT_FALSE(answer.isNil());
    EXPECT_EQ(host().get(answer, "Name").text(), "files.example.test");
    EXPECT_EQ(host().get(answer, "AliasCount").integer(), c.aliases);
    EXPECT_EQ(host().get(answer, "AddressesCount").integer(), c.addresses);
    EXPECT_EQ(host().get(answer, "Address").isNil(), !c.address);
  }
}

// Without the lock entry the answer holds one reference per string, so it neither keeps a
// second one in Address nor hands out references it cannot take; the release stays even.
TEST_F(DNSLookupTest, AHostWithoutTheLockEntryNeverGetsAStringReleasedTwice) {
  Restart(5.9, [](rbhost::Host& host) { host.removeEntry("REALLockString"); });
  win32test::addHostEntry("files.example.test", {"fs"}, {"10.0.0.7"});
  {
    const Value answer = ByName("fs");
    ASSERT_FALSE(answer.isNil());
    EXPECT_EQ(host().get(answer, "Name").text(), "files.example.test");
    EXPECT_EQ(host().get(answer, "AddressesCount").integer(), 1);
    EXPECT_TRUE(host().get(answer, "Address").isNil());
    EXPECT_TRUE(Text(answer, "Aliases", 0).isNil());
    EXPECT_TRUE(Text(answer, "Addresses", 0).isNil());
    // The destructor runs after this Close, when the block ends, and finds only null fields.
    host().call(answer, "Close");
  }
}

TEST_F(DNSLookupTest, TheAnswerLivesOnWithoutCloseUntilItsLastReference) {
  Value answer = ByName("fs");
  // Reading the alias locks it once more, so this value holds a reference apart from the one in
  // the answer's array.
  Value alias = Text(answer, "Aliases", 0);
  answer = Value();  // the destructor releases what Close would
  EXPECT_EQ(host().liveObjects(), 0u);
  EXPECT_EQ(alias.text(), "fs");  // the program's own reference stays good
}

}  // namespace
}  // namespace lookup
