// Host look-ups by the Linux resolver, in terms free of either system's records, so that
// the Windows host entry and the C library's never meet in one file.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace win32 {

using Ipv4Address = std::array<unsigned char, 4>;  // network order

// Host names are compared without case, as Windows compares them.
bool sameHostName(const std::string& a, const std::string& b);

// An IPv4 host entry, each name and address in it once.
struct HostRecord {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<Ipv4Address> addresses;

  void addAlias(const std::string& alias);  // unless it is the name or an alias already
  void addAddress(const Ipv4Address& address);  // unless it is listed already
};

enum class LookupResult { Found, NotFound, TryAgain, NoRecovery, NoData };

// The IPv4 host entry of a name, or of an address: for this machine's own name its
// interfaces' addresses, else from the hosts file at `hostsFile` (hosts_file.h), else as
// the system resolver answers it.
LookupResult resolveName(const std::string& name, const std::string& hostsFile, HostRecord& record);
LookupResult resolveAddress(const Ipv4Address& address, const std::string& hostsFile, HostRecord& record);

// The standard host name of this machine.
std::string localHostName();

// "a.b.c.d" as four bytes; false for any other text.
bool parseIpv4(const std::string& text, Ipv4Address& address);

}  // namespace win32
