// The seam's part of the sockets library: host entries of the test's own, the hosts file,
// and the starts not yet cleaned up.
#pragma once

#include <string>
#include <vector>

#include "win32_seam/seam.h"

namespace win32::seam {

WIN32_SEAM void addHostEntry(const std::string& name, const std::vector<std::string>& aliases,
                             const std::vector<std::string>& addresses);
WIN32_SEAM void useHostsFile(const std::string& path);
WIN32_SEAM unsigned socketsStarted();

}  // namespace win32::seam
