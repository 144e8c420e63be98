#include "wsock32/resolver.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

#include "wsock32/hosts_file.h"

namespace win32 {

namespace {

LookupResult resultOf(int hostError) {
  switch (hostError) {
    case TRY_AGAIN: return LookupResult::TryAgain;
    case NO_RECOVERY: return LookupResult::NoRecovery;
    case NO_DATA: return LookupResult::NoData;
    default: return LookupResult::NotFound;
  }
}

HostRecord recordOf(const hostent& entry) {
  HostRecord record;
  record.name = entry.h_name != nullptr ? entry.h_name : "";
  for (char** alias = entry.h_aliases; alias != nullptr && *alias != nullptr; ++alias) record.addAlias(*alias);
  if (entry.h_addrtype == AF_INET && entry.h_length == 4) {
    for (char** address = entry.h_addr_list; address != nullptr && *address != nullptr; ++address) {
      Ipv4Address bytes;
      std::memcpy(bytes.data(), *address, bytes.size());
      record.addAddress(bytes);
    }
  }
  return record;
}

// Runs a reentrant look-up of the system resolver with a buffer that grows until the
// answer fits.
template <typename Lookup>
LookupResult systemLookUp(HostRecord& record, Lookup&& lookup) {
  std::vector<char> buffer(1024);
  hostent entry{};
  hostent* found = nullptr;
  int hostError = 0;
  int status;
  while ((status = lookup(entry, buffer, found, hostError)) == ERANGE) buffer.resize(buffer.size() * 2);
  if (status != 0 || found == nullptr) return resultOf(hostError);
  record = recordOf(*found);
  return LookupResult::Found;
}

// This machine's entry as Windows gives it for its own name: the IPv4 addresses of its
// interfaces that are up, the loopback one only when there is no other. False when the
// interfaces cannot be listed.
bool machineEntry(const std::string& name, HostRecord& record) {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(interfaces, freeifaddrs);
  HostRecord found;
  found.name = name;
  for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    Ipv4Address address;
    std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, address.size());
    found.addAddress(address);
  }
  if (found.addresses.empty()) found.addAddress({127, 0, 0, 1});
  record = std::move(found);
  return true;
}

}  // namespace

bool sameHostName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

void HostRecord::addAlias(const std::string& alias) {
  const auto same = [&](const std::string& known) { return sameHostName(known, alias); };
  if (!same(name) && std::none_of(aliases.begin(), aliases.end(), same)) aliases.push_back(alias);
}

void HostRecord::addAddress(const Ipv4Address& address) {
  if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
}

// The hosts file is read here, not by the C library, whose merged answer for a name also
// holds the IPv6 entries' names and addresses (::1 as 127.0.0.1) with nothing to tell them
// apart; the system resolver is asked only for what the file does not name.
LookupResult resolveName(const std::string& name, const std::string& hostsFile, HostRecord& record) {
  const std::string machine = localHostName();
  if (sameHostName(name, machine) && machineEntry(machine, record)) return LookupResult::Found;
  const LookupResult inFile = hostsFileEntryByName(hostsFile, name, record);
  if (inFile != LookupResult::NotFound) return inFile;
  return systemLookUp(record, [&](hostent& entry, std::vector<char>& buffer, hostent*& found, int& hostError) {
    return gethostbyname2_r(name.c_str(), AF_INET, &entry, buffer.data(), buffer.size(), &found, &hostError);
  });
}

LookupResult resolveAddress(const Ipv4Address& address, const std::string& hostsFile, HostRecord& record) {
  if (hostsFileEntryByAddress(hostsFile, address, record) == LookupResult::Found) return LookupResult::Found;
  return systemLookUp(record, [&](hostent& entry, std::vector<char>& buffer, hostent*& found, int& hostError) {
    return gethostbyaddr_r(address.data(), address.size(), AF_INET, &entry, buffer.data(), buffer.size(), &found,
                           &hostError);
  });
}

std::string localHostName() {
  char name[256] = {};
  // The last byte is held back and stays zero, so even a truncated name is terminated.
  if (gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

bool parseIpv4(const std::string& text, Ipv4Address& address) {
  in_addr parsed{};
  if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
  std::memcpy(address.data(), &parsed, address.size());
  return true;
}

}  // namespace win32
