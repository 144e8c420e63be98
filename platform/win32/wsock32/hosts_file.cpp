#include "wsock32/hosts_file.h"

#include <arpa/inet.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace win32 {

namespace {

struct HostsEntry {
  bool ipv4 = false;
  Ipv4Address address{};
  std::vector<std::string> names;  // the official name first
};

// One line: an address, then names, up to a '#'. False for a line that is no entry (a
// comment, a blank line, an address of neither family, an address without a name).
bool parseLine(std::string line, HostsEntry& entry) {
  line.erase(std::min(line.find('#'), line.size()));
  static const char* const kBlanks = " \t\r\f\v";
  std::vector<std::string> fields;
  for (size_t start = line.find_first_not_of(kBlanks); start != std::string::npos;
       start = line.find_first_not_of(kBlanks, start)) {
    const size_t end = std::min(line.find_first_of(kBlanks, start), line.size());
    fields.push_back(line.substr(start, end - start));
    start = end;
  }
  if (fields.size() < 2) return false;
  unsigned char ipv6[16];
  entry.ipv4 = parseIpv4(fields[0], entry.address);
  if (!entry.ipv4 && inet_pton(AF_INET6, fields[0].c_str(), ipv6) != 1) return false;
  entry.names.assign(fields.begin() + 1, fields.end());
  return true;
}

// Calls `visit` with every entry of the file in order until it answers false; false when
// the file could not be read (a missing file has no entries). Running out of memory while
// reading it throws.
template <typename Visit>
bool forEachEntry(const std::string& hostsFile, Visit&& visit) {
  std::ifstream file(hostsFile);
  file.exceptions(std::ios::badbit);
  std::string line;
  HostsEntry entry;
  try {
    while (std::getline(file, line)) {
      if (parseLine(line, entry) && !visit(entry)) break;
    }
  } catch (const std::ios_base::failure&) {
    return false;
  }
  return true;
}

bool namesHost(const HostsEntry& entry, const std::string& name) {
  return std::any_of(entry.names.begin(), entry.names.end(),
                     [&](const std::string& entryName) { return sameHostName(entryName, name); });
}

// `entry` added to `record`: the first entry gives the official name.
void merge(const HostsEntry& entry, HostRecord& record) {
  auto name = entry.names.begin();
  if (record.name.empty()) record.name = *name++;
  for (; name != entry.names.end(); ++name) record.addAlias(*name);
  record.addAddress(entry.address);
}

}  // namespace

LookupResult hostsFileEntryByName(const std::string& hostsFile, const std::string& name, HostRecord& record) {
  HostRecord found;
  bool namedByIpv6 = false;
  const bool read = forEachEntry(hostsFile, [&](const HostsEntry& entry) {
    if (namesHost(entry, name)) {
      if (entry.ipv4) {
        merge(entry, found);
      } else {
        namedByIpv6 = true;
      }
    }
    return true;
  });
  if (!read) return LookupResult::NotFound;
  if (!found.addresses.empty()) {
    record = std::move(found);
    return LookupResult::Found;
  }
  return namedByIpv6 ? LookupResult::NoData : LookupResult::NotFound;
}

LookupResult hostsFileEntryByAddress(const std::string& hostsFile, const Ipv4Address& address, HostRecord& record) {
  HostRecord found;
  const bool read = forEachEntry(hostsFile, [&](const HostsEntry& entry) {
    if (!entry.ipv4 || entry.address != address) return true;
    merge(entry, found);
    return false;
  });
  if (!read || found.addresses.empty()) return LookupResult::NotFound;
  record = std::move(found);
  return LookupResult::Found;
}

}  // namespace win32
