// What the host asks of the operating system it runs on: loading plug-ins, a private
// folder, its own program's folder, the main thread's stack and the local time. Linux and
// Windows each answer in a file of their own (system_posix.cpp, system_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rbhost {

// A plug-in's file name ends in this: ".so" on Linux, ".dll" on Windows.
extern const char* const kPluginFileExtension;

// A loaded library, unloaded when the last copy goes.
class PluginLibrary {
 public:
  // Loads the library at `path`; throws HostError with the system's reason when it cannot.
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // The exported function of that name; null when there is none.
  void* function(const char* name) const;

 private:
  void* handle_;
};

// A new empty folder in the system's temporary folder, its name starting with `prefix`;
// throws HostError when none can be made.
std::string MakePrivateFolder(const std::string& prefix);

// The folder that holds the running program.
std::string ProgramFolder();

// The size of the main thread's stack, asked on the main thread.
size_t MainThreadStackSize();

// Standard output and error take the bytes written to them as they are, as on Linux:
// Windows' C library puts no "\r" before each "\n".
void WriteStandardStreamsAsIs();

// The local date and time now.
struct LocalTime {
  int32_t year, month, day, hour, minute, second;
};
LocalTime LocalTimeNow();

}  // namespace rbhost
