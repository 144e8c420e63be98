// Host look-ups by the Linux resolver, in terms free of either system's records, so that
// the Windows host entry and the C library's never meet in one file.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace win32 {

using Ipv4Address = std::array<unsigned char, 4>;  // network order

struct HostRecord {
  std::string name;
  std::vector<std::string> aliases;
  std::vector<Ipv4Address> addresses;
};

enum class LookupResult { Found, NotFound, TryAgain, NoRecovery, NoData };

// The IPv4 host entry of a name, or of an address, as the system resolver answers it.
LookupResult resolveName(const std::string& name, HostRecord& record);
LookupResult resolveAddress(const Ipv4Address& address, HostRecord& record);

// The standard host name of this machine.
std::string localHostName();

// "a.b.c.d" as four bytes; false for any other text.
bool parseIpv4(const std::string& text, Ipv4Address& address);

}  // namespace win32
