// The host's system services on Linux.
#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

#include "rbhost/error.h"
#include "rbhost/system.h"

namespace rbhost {

const char* const kPluginFileExtension = ".so";

PluginLibrary::PluginLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) throw HostError("cannot load " + path + ": " + dlerror());
}

PluginLibrary::~PluginLibrary() { dlclose(handle_); }

void* PluginLibrary::function(const char* name) const { return dlsym(handle_, name); }

std::string MakePrivateFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw HostError("cannot make a folder in " + pattern);
  return pattern;
}

std::string ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

size_t MainThreadStackSize() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  return size_t{8} << 20;
}

void WriteStandardStreamsAsIs() {}

LocalTime LocalTimeNow() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace rbhost
