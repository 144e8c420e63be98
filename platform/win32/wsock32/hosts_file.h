// The hosts file as Windows' resolver reads its own for an IPv4 look-up: every IPv4 entry
// that names a host, whatever host.conf says; its IPv6 entries take no part in the answer.
#pragma once

#include <string>

#include "wsock32/resolver.h"

namespace win32 {

inline constexpr char kSystemHostsFile[] = "/etc/hosts";

// The entry of `name` made from the file's IPv4 entries that name it, in file order: the
// first one's official name, the other names of all of them as aliases and every address,
// each once. NoData when only IPv6 entries name it; NotFound when none does or the file
// cannot be read, and the look-up goes on to the rest of the resolver.
LookupResult hostsFileEntryByName(const std::string& hostsFile, const std::string& name, HostRecord& record);

// The entry of the file's first IPv4 entry for `address`; NotFound when there is none.
LookupResult hostsFileEntryByAddress(const std::string& hostsFile, const Ipv4Address& address, HostRecord& record);

}  // namespace win32
