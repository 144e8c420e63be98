// WSOCK32: the sockets library's started state and host-name resolution. Answers come
// from a table a test fills, then from the hosts file and the system resolver, in the
// Windows host-entry layout: a record the library owns per thread, valid until that
// thread's next look-up.
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <winsock.h>
#include <win32_seam/sockets.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/shared_state.h"
#include "common/system_library.h"
#include "wsock32/hosts_file.h"
#include "wsock32/resolver.h"

namespace {

using win32::HostRecord;
using win32::Ipv4Address;
using win32::LookupResult;

struct Sockets {
  unsigned started = 0;
  std::vector<HostRecord> testEntries;
  std::string hostsFile = win32::kSystemHostsFile;
};

// The started count belongs to the program, as open handles do; reset leaves it alone.
const win32::SharedState<Sockets> sockets([](Sockets& state) {
  state.testEntries.clear();
  state.hostsFile = win32::kSystemHostsFile;
});

bool namedAs(const HostRecord& entry, const std::string& name) {
  return win32::sameHostName(entry.name, name) ||
         std::any_of(entry.aliases.begin(), entry.aliases.end(),
                     [&](const std::string& a) { return win32::sameHostName(a, name); });
}

bool holds(const HostRecord& entry, const Ipv4Address& address) {
  return std::find(entry.addresses.begin(), entry.addresses.end(), address) != entry.addresses.end();
}

// The host entry handed out to one thread, with the storage its pointers lead into.
class ThreadHostEntry {
 public:
  // The record is moved into place before any pointer is taken, because moving a short string
  // afterwards would move its characters too. Both pointer lists are complete, closing null
  // included, before entry_ takes their data(), since a later push_back could reallocate them.
  explicit ThreadHostEntry(HostRecord record) : record_(std::move(record)) {
    for (std::string& alias : record_.aliases) aliases_.push_back(alias.data());
    aliases_.push_back(nullptr);
    for (Ipv4Address& address : record_.addresses) addresses_.push_back(reinterpret_cast<char*>(address.data()));
    addresses_.push_back(nullptr);
    entry_.h_name = record_.name.data();
    entry_.h_aliases = aliases_.data();
    entry_.h_addrtype = AF_INET;
    entry_.h_length = static_cast<short>(sizeof(Ipv4Address));
    entry_.h_addr_list = addresses_.data();
  }
  // A copy's entry_ would still point into the storage of the object it was copied from.
  ThreadHostEntry(const ThreadHostEntry&) = delete;
  ThreadHostEntry& operator=(const ThreadHostEntry&) = delete;

  hostent* entry() { return &entry_; }

 private:
  HostRecord record_;
  std::vector<char*> aliases_;
  std::vector<char*> addresses_;
  hostent entry_{};
};

// Replaced only by a successful look-up. A failed one returns null but leaves the thread's
// previous entry alive.
thread_local std::unique_ptr<ThreadHostEntry> threadEntry;

hostent* noEntry(int error) { return win32::fail(static_cast<DWORD>(error), static_cast<hostent*>(nullptr)); }

int errorOf(LookupResult result) {
  switch (result) {
    // lookUp handles Found before it asks for an error, so the 0 below is not reached from there.
    case LookupResult::Found: break;
    case LookupResult::NotFound: return WSAHOST_NOT_FOUND;
    case LookupResult::TryAgain: return WSATRY_AGAIN;
    case LookupResult::NoRecovery: return WSANO_RECOVERY;
    case LookupResult::NoData: return WSANO_DATA;
  }
  return 0;
}

bool libraryStarted() {
  return sockets.lock()->started != 0;
}

// A look-up: the test table's entry that `matches`, else what `resolve` gets from the
// hosts file and the system resolver.
template <typename Matches, typename Resolve>
hostent* lookUp(Matches&& matches, Resolve&& resolve) {
  HostRecord record;
  bool inTable = false;
  std::string hostsFile;
  {
    const auto state = sockets.lock();
    const auto found = std::find_if(state->testEntries.begin(), state->testEntries.end(), matches);
    if (found != state->testEntries.end()) {
      record = *found;
      inTable = true;
    }
    hostsFile = state->hostsFile;
  }
  const LookupResult result = inTable ? LookupResult::Found : resolve(hostsFile, record);
  if (result != LookupResult::Found) return noEntry(errorOf(result));
  threadEntry = std::make_unique<ThreadHostEntry>(std::move(record));
  win32::setLastError(0);
  return threadEntry->entry();
}

// Runs a look-up so that no exception leaves: running out of memory is WSAENOBUFS.
template <typename Body>
hostent* guardedLookUp(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    // Any exception from the body ends here, not just a failed allocation. It must not go further,
    // as the callers are C functions.
    return noEntry(WSAENOBUFS);
  }
}

}  // namespace

namespace win32::seam {

void addHostEntry(const std::string& name, const std::vector<std::string>& aliases,
                  const std::vector<std::string>& addresses) {
  HostRecord entry{name, aliases, {}};
  for (const std::string& text : addresses) {
    Ipv4Address address;
    if (!win32::parseIpv4(text, address)) throw std::invalid_argument("not an IPv4 address: " + text);
    entry.addresses.push_back(address);
  }
  sockets.lock()->testEntries.push_back(std::move(entry));
}

void useHostsFile(const std::string& path) {
  sockets.lock()->hostsFile = path;
}

unsigned socketsStarted() {
  return sockets.lock()->started;
}

}  // namespace win32::seam

extern "C" {

int WSAAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  if (lpWSAData == nullptr) return WSAEFAULT;
  constexpr WORD kHighest = MAKEWORD(2, 2);
  const BYTE major = LOBYTE(wVersionRequested);
  const BYTE minor = HIBYTE(wVersionRequested);
  std::memset(lpWSAData, 0, sizeof *lpWSAData);
  lpWSAData->wHighVersion = kHighest;
  if (major == 0) {
    lpWSAData->wVersion = kHighest;
    return WSAVERNOTSUPPORTED;
  }
  lpWSAData->wVersion = major > 2 || (major == 2 && minor > 2) ? kHighest : wVersionRequested;
  std::strcpy(lpWSAData->szDescription, "WinSock 2.0");
  std::strcpy(lpWSAData->szSystemStatus, "Running");
  lpWSAData->iMaxSockets = 32767;
  lpWSAData->iMaxUdpDg = 65467;
  const auto state = sockets.lock();
  ++state->started;
  return 0;
}

int WSAAPI WSACleanup(void) {
  const auto state = sockets.lock();
  if (state->started == 0) return win32::fail(WSANOTINITIALISED, SOCKET_ERROR);
  --state->started;
  return 0;
}

int WSAAPI WSAGetLastError(void) { return static_cast<int>(win32::lastError()); }

void WSAAPI WSASetLastError(int iError) { win32::setLastError(static_cast<DWORD>(iError)); }

// As every sockets call, a look-up first makes sure the library is started: before
// WSAStartup it fails with WSANOTINITIALISED whatever its arguments.
struct hostent* WSAAPI gethostbyname(const char* name) {
  return guardedLookUp([&] {
    if (!libraryStarted()) return noEntry(WSANOTINITIALISED);
    if (win32::failsNow(win32::Failable::gethostbyname)) return static_cast<hostent*>(nullptr);
    // No name, or an empty one, stands for this machine.
    const std::string wanted = name != nullptr && *name != 0 ? name : win32::localHostName();
    return lookUp([&](const HostRecord& entry) { return namedAs(entry, wanted); },
                  [&](const std::string& hostsFile, HostRecord& record) {
                    return win32::resolveName(wanted, hostsFile, record);
                  });
  });
}

struct hostent* WSAAPI gethostbyaddr(const char* addr, int len, int type) {
  return guardedLookUp([&] {
    if (!libraryStarted()) return noEntry(WSANOTINITIALISED);
    if (addr == nullptr || (type == AF_INET && len != static_cast<int>(sizeof(Ipv4Address)))) {
      return noEntry(WSAEFAULT);
    }
    if (type != AF_INET) return noEntry(WSAEAFNOSUPPORT);
    if (win32::failsNow(win32::Failable::gethostbyaddr)) return static_cast<hostent*>(nullptr);
    Ipv4Address address;
    std::memcpy(address.data(), addr, address.size());
    return lookUp([&](const HostRecord& entry) { return holds(entry, address); },
                  [&](const std::string& hostsFile, HostRecord& record) {
                    return win32::resolveAddress(address, hostsFile, record);
                  });
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary wsock32("WSOCK32", {
    WIN32_EXPORT(WSAStartup),
    WIN32_EXPORT(WSACleanup),
    WIN32_EXPORT(WSAGetLastError),
    WIN32_EXPORT(WSASetLastError),
    WIN32_EXPORT(gethostbyname),
    WIN32_EXPORT(gethostbyaddr),
});

}  // namespace
