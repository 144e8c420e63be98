// The sockets library of the substitute: its test table of host entries, its failure
// control and its started count.
#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <winsock.h>
#include <win32_test_sockets.h>

#include "test_support.h"

namespace {

// Each test runs inside one WSAStartup, so the started count is 1 when its body begins.
class Sockets : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  }
  void TearDown() override {
    // Undoes the start made in SetUp. reset() leaves the started count alone, so without this call
    // the count would carry over into the next test of the process.
    EXPECT_EQ(WSACleanup(), 0);
    Win32Test::TearDown();
  }
};

// Copies a hostent string list, which ends at a null pointer and has no count. The list itself
// must not be null.
std::vector<std::string> names(char** list) {
  std::vector<std::string> found;
  for (; *list != nullptr; ++list) found.push_back(*list);
  return found;
}

// The entries of h_addr_list are four raw bytes in network order, not text. They are read as
// unsigned, since a signed char would show 192 as -64.
std::vector<std::string> dotted(const hostent& entry) {
  std::vector<std::string> found;
  for (char** address = entry.h_addr_list; *address != nullptr; ++address) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(*address);
    found.push_back(std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
                    std::to_string(bytes[3]));
  }
  return found;
}

// Names and aliases match without regard to case, and every way in answers the same entry under
// its main name: "FS" finds "files.example.test".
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
  // The second address of the entry must be found as well as the first.
  const unsigned char second[4] = {192, 168, 4, 20};
  hostent* entry = gethostbyaddr(reinterpret_cast<const char*>(second), 4, AF_INET);
  ASSERT_NE(entry, nullptr) << "error " << WSAGetLastError();
  EXPECT_STREQ(entry->h_name, "files.example.test");
}

// The control holds for lookups by name and by address until it is set to 0. "localhost" is used
// because it resolves otherwise, as the last check shows.
TEST_F(Sockets, FailureControl) {
  win32test::failHostLookups(WSATRY_AGAIN);
  const unsigned char loopback[4] = {127, 0, 0, 1};
  EXPECT_EQ(gethostbyname("localhost"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSATRY_AGAIN);
  EXPECT_EQ(gethostbyaddr(reinterpret_cast<const char*>(loopback), 4, AF_INET), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSATRY_AGAIN);
  win32test::failHostLookups(0);
  EXPECT_NE(gethostbyname("localhost"), nullptr) << "error " << WSAGetLastError();
}

TEST_F(Sockets, EachThreadKeepsItsOwnEntry) {
  win32test::addHostEntry("one.test", {}, {"10.0.0.1"});
  win32test::addHostEntry("two.test", {}, {"10.0.0.2"});
  // The entry belongs to the library, not to the caller, and a later lookup in the same thread may
  // overwrite it. The lookup below therefore runs in another thread, which must leave this one as
  // it is.
  hostent* mine = gethostbyname("one.test");
  ASSERT_NE(mine, nullptr);
  // The thread pairs its own start and cleanup, so the fixture's start still stands. join() ends
  // the other lookup before the entry is checked again.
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

// The count goes from 1 to 2 with the second start, stays 2 over reset(), and returns to 1, which
// leaves one start for TearDown to undo.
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
