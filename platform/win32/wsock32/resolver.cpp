/*
 * Wraps the C library's reentrant host look-ups and copies their answers into plain HostRecord
 * values, so callers never hold a hostent or its buffer. Name and address look-ups both go through
 * one template, which supplies the buffer, retries when it is too small and turns the resolver's
 * error into a LookupResult. The local host name and dotted-address parsing need no such buffer
 * and stand apart.
 */
#include "wsock32/resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  for (char** alias = entry.h_aliases; alias != nullptr && *alias != nullptr; ++alias) record.aliases.push_back(*alias);
  // An entry of another family or address length keeps its name and aliases but yields no
  // addresses, so the four-byte copy below never reads a shorter address.
  if (entry.h_addrtype == AF_INET && entry.h_length == 4) {
    for (char** address = entry.h_addr_list; address != nullptr && *address != nullptr; ++address) {
      Ipv4Address bytes;
      std::memcpy(bytes.data(), *address, bytes.size());
      record.addresses.push_back(bytes);
    }
  }
  return record;
}

// Runs a reentrant look-up with a buffer that grows until the answer fits.
template <typename Lookup>
LookupResult lookUp(HostRecord& record, Lookup&& lookup) {
  // The strings and addresses behind `entry` live in this buffer, so recordOf must copy them
  // before it goes. ERANGE doubles it: 1024, 2048, 4096 and so on.
  std::vector<char> buffer(1024);
  hostent entry{};
  hostent* found = nullptr;
  int hostError = 0;
  int status;
  while ((status = lookup(entry, buffer, found, hostError)) == ERANGE) buffer.resize(buffer.size() * 2);
  // A status of 0 with no entry is also a failure. `record` is left untouched then.
  if (status != 0 || found == nullptr) return resultOf(hostError);
  record = recordOf(*found);
  return LookupResult::Found;
}

}  // namespace

LookupResult resolveName(const std::string& name, HostRecord& record) {
  return lookUp(record, [&](hostent& entry, std::vector<char>& buffer, hostent*& found, int& hostError) {
    return gethostbyname2_r(name.c_str(), AF_INET, &entry, buffer.data(), buffer.size(), &found, &hostError);
  });
}

LookupResult resolveAddress(const Ipv4Address& address, HostRecord& record) {
  return lookUp(record, [&](hostent& entry, std::vector<char>& buffer, hostent*& found, int& hostError) {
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
