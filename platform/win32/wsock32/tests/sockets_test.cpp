// The sockets library of the substitute: its test table of host entries, the hosts file
// it reads, its failure control and its started count.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <winsock.h>
#include <win32_test_sockets.h>

#include "test_support.h"

namespace {

class Sockets : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  }
  void TearDown() override {
    EXPECT_EQ(WSACleanup(), 0);
    Win32Test::TearDown();
  }
};

std::vector<std::string> names(char** list) {
  std::vector<std::string> found;
  for (; *list != nullptr; ++list) found.push_back(*list);
  return found;
}

std::vector<std::string> dotted(const hostent& entry) {
  std::vector<std::string> found;
  for (char** address = entry.h_addr_list; *address != nullptr; ++address) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(*address);
    found.push_back(std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
                    std::to_string(bytes[3]));
  }
  return found;
}

TEST_F(Sockets, TestEntriesAnswerByNameAliasAndAddress) {
  win32test::addHostEntry("files.example.test", {"fs", "storage.example.test"}, {"10.0.0.7", "192.168.4.20"});
  for (const char* name : {"files.example.test", "FS", "Storage.Example.Test"}) {
    hostent* entry = gethostbyname(name);
    ASSERT_NE(entry, nullptr) << name << ", error " << WSAGetLastError();
    EXPECT_STREQ(entry->h_name, "files.example.test");
    EXPECT_EQ(names(entry->h_aliases), (std::vector<std::string>{"fs", "storage.example.test"}));
    EXPECT_EQ(entry->h_addrtype, AF_INET);
    EXPECT_EQ(entry->h_length, 4);
    EXPECT_EQ(dotted(*entry), (std::vector<std::string>{"10.0.0.7", "192.168.4.20"}));
  }
  const unsigned char second[4] = {192, 168, 4, 20};
  hostent* entry = gethostbyaddr(reinterpret_cast<const char*>(second), 4, AF_INET);
  ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
  EXPECT_STREQ(entry->h_name, "files.example.test");
}

// An entry as a look-up should answer it; an empty name means no entry.
struct Answer {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<std::string> addresses;
  int error = 0;
};

void expectAnswer(const hostent* entry, const Answer& expected) {
  if (expected.name.empty()) {
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(WSAGetLastError(), expected.error);
    return;
  }
  ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
  EXPECT_STREQ(entry->h_name, expected.name.c_str());
  EXPECT_EQ(names(entry->h_aliases), expected.aliases);
  EXPECT_EQ(entry->h_addrtype, AF_INET);
  EXPECT_EQ(entry->h_length, 4);
  EXPECT_EQ(dotted(*entry), expected.addresses);
}

hostent* byAddress(const char* dottedAddress) {
  unsigned char address[4] = {};
  std::sscanf(dottedAddress, "%hhu.%hhu.%hhu.%hhu", &address[0], &address[1], &address[2], &address[3]);
  return gethostbyaddr(reinterpret_cast<const char*>(address), 4, AF_INET);
}

class HostsFile : public Sockets {
 protected:
  void use(const std::string& content) {
    writeFile(temp / "hosts", content);
    win32test::useHostsFile(temp / "hosts");
  }
};

std::string thisHostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// The hosts file Debian 12 installs on a machine called debian. With `multi on` in
// host.conf, the C library answers localhost with 127.0.0.1 twice and the IPv6 entry's
// aliases.
TEST_F(HostsFile, AnIpv4LookUpAnswersFromTheIpv4EntriesOnly) {
  use("127.0.0.1\tlocalhost\n"
      "127.0.1.1\tdebian\n"
      "\n"
      "# The following lines are desirable for IPv6 capable hosts\n"
      "::1     localhost ip6-localhost ip6-loopback\n"
      "ff02::1 ip6-allnodes\n"
      "ff02::2 ip6-allrouters\n");
  const Answer localhost{"localhost", {}, {"127.0.0.1"}};
  const std::pair<const char*, Answer> byName[] = {
      {"localhost", localhost},
      {"LocalHost", localhost},
      {"127.0.0.1", {"127.0.0.1", {}, {"127.0.0.1"}}},
      {"ip6-localhost", {"", {}, {}, WSANO_DATA}},
      {"ip6-loopback", {"", {}, {}, WSANO_DATA}},
      {"ip6-allnodes", {"", {}, {}, WSANO_DATA}},
  };
  for (const auto& [name, answer] : byName) {
    SCOPED_TRACE(name);
    expectAnswer(gethostbyname(name), answer);
  }
  for (const auto& [address, answer] :
       {std::pair{"127.0.0.1", localhost}, std::pair{"127.0.1.1", Answer{"debian", {}, {"127.0.1.1"}}}}) {
    SCOPED_TRACE(address);
    expectAnswer(byAddress(address), answer);
  }
}

// This machine's own name, however it is asked for, is answered as Windows answers it:
// with the machine's interface addresses, whatever the hosts file lists for the name.
TEST_F(HostsFile, ThisMachinesNameIsAnsweredWithItsOwnAddresses) {
  const std::string host = thisHostName();
  std::string upperCase = host;
  for (char& c : upperCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<std::string> first;
  for (const char* listed : {"127.0.1.1", "10.9.9.9"}) {
    use(std::string(listed) + " " + host + " alias.example.test\n");
    for (const char* name : {host.c_str(), upperCase.c_str(), "", static_cast<const char*>(nullptr)}) {
      SCOPED_TRACE(std::string(listed) + ", " + (name != nullptr ? name : "(null)"));
      hostent* entry = gethostbyname(name);
      ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
      EXPECT_EQ(entry->h_name, host);
      EXPECT_EQ(names(entry->h_aliases), std::vector<std::string>{});
      std::vector<std::string> addresses = dotted(*entry);
      ASSERT_FALSE(addresses.empty());
      EXPECT_EQ(std::count(addresses.begin(), addresses.end(), "127.0.1.1"), 0);
      EXPECT_EQ(std::count(addresses.begin(), addresses.end(), "10.9.9.9"), 0);
      if (first.empty()) first = addresses;
      EXPECT_EQ(addresses, first);
    }
  }
}

// Every IPv4 entry that names a host adds its names and addresses, each once; a name looks
// up its address's first entry.
TEST_F(HostsFile, EntriesOfOneNameMakeOneAnswer) {
  use("# files\r\n"
      "10.0.0.1\tfiles.example.test files   # the first\r\n"
      "10.0.0.2 backup.example.test\tfiles\r\n"
      "10.0.0.1 files.example.test FILES\r\n"
      "10.0.0.3\r\n"
      "files.example.test 10.0.0.4\n"
      "::ffff:10.0.0.5 files\n"
      "   10.0.0.6 last.example.test files");
  const std::pair<const char*, Answer> byName[] = {
      {"files", {"files.example.test", {"files", "backup.example.test", "last.example.test"},
                 {"10.0.0.1", "10.0.0.2", "10.0.0.6"}}},
      {"Files.Example.Test", {"files.example.test", {"files"}, {"10.0.0.1"}}},
      {"backup.example.test", {"backup.example.test", {"files"}, {"10.0.0.2"}}},
  };
  for (const auto& [name, answer] : byName) {
    SCOPED_TRACE(name);
    expectAnswer(gethostbyname(name), answer);
  }
  expectAnswer(byAddress("10.0.0.1"), {"files.example.test", {"files"}, {"10.0.0.1"}});
  expectAnswer(byAddress("10.0.0.6"), {"last.example.test", {"files"}, {"10.0.0.6"}});
}

// A hosts file that cannot be read is passed over, as a missing one is.
TEST_F(HostsFile, AnUnreadableFileIsPassedOver) {
  for (const std::string& path : {temp.path(), temp / "missing"}) {
    SCOPED_TRACE(path);
    win32test::useHostsFile(path);
    expectAnswer(gethostbyname("127.0.0.1"), {"127.0.0.1", {}, {"127.0.0.1"}});
  }
}

TEST_F(Sockets, FailureControl) {
  for (const char* call : {"gethostbyname", "gethostbyaddr"}) win32test::failEveryCall(call, WSATRY_AGAIN);
  const unsigned char loopback[4] = {127, 0, 0, 1};
  EXPECT_EQ(gethostbyname("localhost"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSATRY_AGAIN);
  EXPECT_EQ(gethostbyaddr(reinterpret_cast<const char*>(loopback), 4, AF_INET), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSATRY_AGAIN);
  for (const char* call : {"gethostbyname", "gethostbyaddr"}) win32test::failCall(call, 0);
  EXPECT_NE(gethostbyname("localhost"), nullptr) << "error " << WSAGetLastError();
}

TEST_F(Sockets, EachThreadKeepsItsOwnEntry) {
  win32test::addHostEntry("one.test", {}, {"10.0.0.1"});
  win32test::addHostEntry("two.test", {}, {"10.0.0.2"});
  hostent* mine = gethostbyname("one.test");
  ASSERT_NE(mine, nullptr);
  std::thread([] {
    WSADATA data;
    WSAStartup(MAKEWORD(1, 1), &data);
    EXPECT_NE(gethostbyname("two.test"), nullptr);
    WSACleanup();
  }).join();
  EXPECT_STREQ(mine->h_name, "one.test");
  EXPECT_EQ(dotted(*mine), std::vector<std::string>{"10.0.0.1"});
}

// Before WSAStartup a look-up is refused before anything else: its arguments are not
// looked at and its fault point is not reached.
TEST_F(Win32Test, LookUpsBeforeStartupAreRefusedFirst) {
  ASSERT_EQ(win32test::socketsStarted(), 0u);
  const char loopback[4] = {127, 0, 0, 1};
  struct Case {
    const char* function;
    hostent* (*lookUp)(const char*);
  };
  const Case cases[] = {
      {"gethostbyname", [](const char*) { return gethostbyname("localhost"); }},
      {"gethostbyaddr", [](const char* address) { return gethostbyaddr(address, 4, AF_INET); }},
      {"gethostbyaddr", [](const char*) { return gethostbyaddr(nullptr, 4, AF_INET); }},
      {"gethostbyaddr", [](const char* address) { return gethostbyaddr(address, 3, AF_INET); }},
      {"gethostbyaddr", [](const char* address) { return gethostbyaddr(address, 4, 99); }},
  };
  for (const Case& c : cases) {
    win32test::failCall(c.function, 1);
    WSASetLastError(0);
    EXPECT_EQ(c.lookUp(loopback), nullptr) << c.function;
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED) << c.function;
    EXPECT_EQ(win32test::callsOf(c.function), 0u) << c.function;
  }
}

TEST_F(Sockets, StartsAreCountedAndResetLeavesThem) {
  EXPECT_EQ(win32test::socketsStarted(), 1u);
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  win32test::reset();
  EXPECT_EQ(win32test::socketsStarted(), 2u);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(win32test::socketsStarted(), 1u);
}

}  // namespace
