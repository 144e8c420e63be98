// WSOCK32: WSAStartup and WSACleanup, gethostbyname and gethostbyaddr on the loopback
// names, which need no network.
#include <winsock.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "conformance.h"

namespace {

const unsigned char kLoopback[4] = {127, 0, 0, 1};
const char* loopback() { return reinterpret_cast<const char*>(kLoopback); }

TEST(Sockets, LookUpsNeedTheLibraryStarted) {
  for (const char* name : {"localhost", "", static_cast<const char*>(nullptr)}) {
    WSASetLastError(0);
    EXPECT_EQ(gethostbyname(name), nullptr) << (name != nullptr ? name : "(null)");
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED) << (name != nullptr ? name : "(null)");
  }
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);

  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_NE(gethostbyname("localhost"), nullptr) << "error " << WSAGetLastError();
  ASSERT_EQ(WSACleanup(), 0);
  EXPECT_EQ(gethostbyname("localhost"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

// Windows refuses gethostbyaddr before WSAStartup with WSANOTINITIALISED, as every Windows
// Sockets call, before it looks at the address. Wine answers the look-up of 127.0.0.1, refuses a
// short address or an unknown family with WSAEAFNOSUPPORT, and a null address with the code of
// an access violation.
TEST(Sockets, LINUX_ONLY(AddressLookUpNeedsTheLibraryStarted)) {
  struct Case {
    const char* address;
    int length;
    int family;
  };
  const Case cases[] = {{loopback(), 4, AF_INET}, {nullptr, 4, AF_INET}, {loopback(), 3, AF_INET}, {loopback(), 4, 99}};
  for (const Case& c : cases) {
    WSASetLastError(0);
    EXPECT_EQ(gethostbyaddr(c.address, c.length, c.family), nullptr) << c.length << " bytes, family " << c.family;
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED) << c.length << " bytes, family " << c.family;
  }
}

TEST(Sockets, TheLastErrorIsTheThreadsOwn) {
  WSASetLastError(WSAEINVAL);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  WSASetLastError(0);
  EXPECT_EQ(WSAGetLastError(), 0);
}

TEST(Sockets, StartupAgreesOnAVersion) {
  struct Case {
    WORD requested;
    int result;
    WORD agreed;
  };
  const Case cases[] = {
      {MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},
      {MAKEWORD(2, 2), 0, MAKEWORD(2, 2)},
      {MAKEWORD(3, 0), 0, MAKEWORD(2, 2)},
      {MAKEWORD(0, 9), WSAVERNOTSUPPORTED, MAKEWORD(2, 2)},
  };
  for (const Case& c : cases) {
    WSADATA data;
    std::memset(&data, 0xCC, sizeof data);
    EXPECT_EQ(WSAStartup(c.requested, &data), c.result) << std::hex << c.requested;
    EXPECT_EQ(data.wVersion, c.agreed) << std::hex << c.requested;
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    if (c.result == 0) {
      EXPECT_EQ(WSACleanup(), 0);
    }
  }
}

class StartedSockets : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data_), 0); }
  void TearDown() override { EXPECT_EQ(WSACleanup(), 0); }

 private:
  WSADATA data_;
};

// The addresses of an entry, each as its four bytes.
std::vector<std::string> addressesOf(const hostent& entry) {
  std::vector<std::string> addresses;
  for (char** address = entry.h_addr_list; *address != nullptr; ++address) addresses.emplace_back(*address, 4);
  return addresses;
}

std::string loopbackBytes() { return std::string(loopback(), 4); }

TEST_F(StartedSockets, LocalhostIsTheLoopbackAddress) {
  hostent* entry = gethostbyname("localhost");
  ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
  EXPECT_EQ(entry->h_addrtype, AF_INET);
  EXPECT_EQ(entry->h_length, 4);
  ASSERT_NE(entry->h_name, nullptr);
  ASSERT_NE(entry->h_aliases, nullptr);
  ASSERT_NE(entry->h_addr_list[0], nullptr);
  EXPECT_EQ(std::memcmp(entry->h_addr_list[0], kLoopback, 4), 0);
}

// Windows answers localhost itself, with 127.0.0.1 alone. Wine hands on the C library's
// answer from the hosts file, which on Debian's (multi on) lists 127.0.0.1 twice, the second
// time for its IPv6 entry ::1 localhost.
TEST_F(StartedSockets, LINUX_ONLY(LocalhostHasTheLoopbackAddressOnce)) {
  hostent* entry = gethostbyname("localhost");
  ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
  EXPECT_EQ(addressesOf(*entry), std::vector<std::string>{loopbackBytes()});
}

// No entry lists an address twice: this machine's, a dotted address's, the loopback
// address's.
TEST_F(StartedSockets, AnEntryListsEachAddressOnce) {
  const std::pair<const char*, std::function<hostent*()>> lookUps[] = {
      {"this machine", [] { return gethostbyname(nullptr); }},
      {"127.0.0.1", [] { return gethostbyname("127.0.0.1"); }},
      {"the loopback address", [] { return gethostbyaddr(loopback(), 4, AF_INET); }},
  };
  for (const auto& [what, lookUp] : lookUps) {
    hostent* entry = lookUp();
    ASSERT_NE(entry, nullptr) << what << ", error " << WSAGetLastError();
    std::vector<std::string> addresses = addressesOf(*entry);
    ASSERT_FALSE(addresses.empty()) << what;
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end()) << what;
  }
}

// Both lists of an entry end with a null pointer.
TEST_F(StartedSockets, AliasesAndAddressesEndWithANullPointer) {
  constexpr int kMostEntries = 64;
  for (const char* name : {"localhost", "127.0.0.1"}) {
    hostent* entry = gethostbyname(name);
    ASSERT_NE(entry, nullptr) << name << ", error " << WSAGetLastError();
    for (char** list : {entry->h_aliases, entry->h_addr_list}) {
      ASSERT_NE(list, nullptr) << name;
      int count = 0;
      while (count < kMostEntries && list[count] != nullptr) ++count;
      EXPECT_LT(count, kMostEntries) << name << ": no null pointer at the end";
    }
  }
}

// No name, or an empty one, is this machine: the entry its own name has.
TEST_F(StartedSockets, NoNameIsThisMachine) {
  hostent* entry = gethostbyname(nullptr);
  ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
  ASSERT_NE(entry->h_name, nullptr);
  ASSERT_NE(entry->h_addr_list[0], nullptr);
  EXPECT_EQ(entry->h_addrtype, AF_INET);
  EXPECT_EQ(entry->h_length, 4);
  const std::string name = entry->h_name;
  const std::string address(entry->h_addr_list[0], 4);
  EXPECT_FALSE(name.empty());

  for (const char* same : {"", name.c_str()}) {
    entry = gethostbyname(same);
    ASSERT_NE(entry, nullptr) << "\"" << same << "\", error " << WSAGetLastError();
    EXPECT_EQ(entry->h_name, name) << "\"" << same << "\"";
    ASSERT_NE(entry->h_addr_list[0], nullptr) << "\"" << same << "\"";
    EXPECT_EQ(std::string(entry->h_addr_list[0], 4), address) << "\"" << same << "\"";
  }
}

TEST_F(StartedSockets, ADottedAddressIsItsOwnName) {
  hostent* entry = gethostbyname("127.0.0.1");
  ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
  EXPECT_STREQ(entry->h_name, "127.0.0.1");
  ASSERT_NE(entry->h_addr_list[0], nullptr);
  EXPECT_EQ(std::memcmp(entry->h_addr_list[0], kLoopback, 4), 0);
  EXPECT_EQ(entry->h_addr_list[1], nullptr);
}

TEST_F(StartedSockets, TheLoopbackAddressHasAName) {
  hostent* entry = gethostbyaddr(loopback(), 4, AF_INET);
  ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
  ASSERT_NE(entry->h_name, nullptr);
  EXPECT_GT(std::strlen(entry->h_name), 0u);
  EXPECT_EQ(entry->h_addrtype, AF_INET);
  EXPECT_EQ(addressesOf(*entry), std::vector<std::string>{loopbackBytes()});
}

TEST_F(StartedSockets, AddressesOfAnotherFamilyAreRefused) {
  EXPECT_EQ(gethostbyaddr(loopback(), 4, 99), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
}

// Windows refuses an address shorter than its family's with WSAEFAULT; Wine answers
// WSAEAFNOSUPPORT.
TEST_F(StartedSockets, LINUX_ONLY(AddressesOfTheWrongSizeAreRefused)) {
  EXPECT_EQ(gethostbyaddr(loopback(), 3, AF_INET), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

}  // namespace
