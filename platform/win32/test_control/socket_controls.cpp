// The controls of the sockets library.
#include <win32_test_sockets.h>

#include <win32_seam/sockets.h>

namespace win32test {

void addHostEntry(const std::string& name, const std::vector<std::string>& aliases,
                  const std::vector<std::string>& addresses) {
  win32::seam::addHostEntry(name, aliases, addresses);
}
void useHostsFile(const std::string& path) { win32::seam::useHostsFile(path); }
unsigned socketsStarted() { return win32::seam::socketsStarted(); }

}  // namespace win32test
