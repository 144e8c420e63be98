#include "conformance.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

void makeReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

bool wineRunsAsRoot() {
#ifdef _WIN32
  // Wine's processes are Linux processes: their status is read through Wine's drive for the
  // root. Windows has no such file. The line is "Uid:" and the real, effective, saved and
  // file-system user ids.
  std::ifstream status(windowsPath("/proc/self/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Uid:", 0) != 0) continue;
    std::istringstream ids(line.substr(4));
    long real = -1, effective = -1;
    ids >> real >> effective;
    return effective == 0;
  }
#endif
  return false;
}

HANDLE openPath(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD attributes) {
  return CreateFileA(path.c_str(), access, share, nullptr, disposition, attributes, nullptr);
}

ULONGLONG movePointer(HANDLE file, LONGLONG distance, DWORD method) {
  LONG high = static_cast<LONG>(distance >> 32);
  const DWORD low = SetFilePointer(file, static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
  return (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low;
}
