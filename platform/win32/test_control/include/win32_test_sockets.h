// Test control of the Win32 substitute's sockets library. Plug-in code never includes
// this header.
#pragma once

#include <string>
#include <vector>

#include "win32_test_control.h"

namespace win32test {

// A host entry that gethostbyname and gethostbyaddr answer before the system resolver is
// asked: the name (matched without case, as the aliases are), its aliases and its IPv4
// addresses in dotted form, in the order the entry lists them.
void addHostEntry(const std::string& name, const std::vector<std::string>& aliases,
                  const std::vector<std::string>& addresses);
// Look-ups read the hosts file at `path` in place of /etc/hosts (reset goes back to it).
// What the file does not name is still asked of the system resolver.
void useHostsFile(const std::string& path);
// WSAStartup calls not yet matched by a WSACleanup.
unsigned socketsStarted();

}  // namespace win32test
