// plugin-describe: loads each plug-in DLL as the REALbasic host does, answers the
// entries it calls at start-up, and prints what it registered exactly as
// `plugin-host describe` does.
//   plugin-describe PLUGIN.dll...
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "rbhost/error.h"
#include "rbhost/registry.h"

namespace {

// The version plugin-host describe's host reports.
constexpr double kHostVersion = 5.9;

struct Listing {
  rbhost::Registry registry;
  rbhost::PluginInfo* registering = nullptr;
  bool registered = false;  // the plug-in starting has registered something
  uint32_t nextEventId = 1;
  std::vector<std::string> faults;
};

Listing* gListing = nullptr;

// Keeps the message for Describe() to print at the end. Growing the list can itself throw, which
// would end the process from a noexcept function, so that second failure is dropped.
void Fault(const char* what) noexcept {
  try {
    gListing->faults.emplace_back(what);
  } catch (...) {
  }
}

// The entries a plug-in calls while it starts. No exception goes back into its code.
template <typename Record, void (*Read)(rbhost::RecordReading&, Record&)>
void Register(Record* record) noexcept {
  if (record == nullptr || gListing == nullptr) return;
  gListing->registered = true;
  rbhost::RecordReading reading{gListing->registry, gListing->registering, kHostVersion, gListing->nextEventId};
  try {
    Read(reading, *record);
  } catch (const std::exception& e) {
    Fault(e.what());
  }
}

void RegisterPluginVersion(int32_t version) noexcept {
  if (gListing != nullptr && gListing->registering != nullptr) gListing->registering->interfaceVersion = version;
}

double GetRBVersion() noexcept { return kHostVersion; }

// There is no QuickTime here: the QuickTime-ready flag is 0. A plug-in that uses
// QuickTime enters it before it registers anything.
int32_t EnterMovies() noexcept {
  if (gListing != nullptr && gListing->registered) Fault("REALenterMovies called after registration began");
  return 0;
}

struct EntryAddress {
  const char* name;
  void* address;
};

template <typename Function>
EntryAddress Entry(const char* name, Function* function) {
  return {name, reinterpret_cast<void*>(function)};
}

void* Resolve(const char* name) {
  static const EntryAddress kEntries[] = {
      Entry("RegisterPluginVersion", &RegisterPluginVersion),
      Entry("PluginRegisterClass", &Register<REALclassDefinition, rbhost::ReadClassRecord>),
      Entry("PluginRegisterClassExtension", &Register<const REALclassDefinition, rbhost::ReadExtensionRecord>),
      Entry("PluginRegisterMethod", &Register<const REALmethodDefinition, rbhost::ReadMethodRecord>),
      Entry("PluginRegisterControl", &Register<REALcontrol, rbhost::ReadControlRecord>),
      Entry("REALGetRBVersion", &GetRBVersion),
      Entry("REALenterMovies", &EnterMovies),
  };
  if (name == nullptr) return nullptr;
  for (const EntryAddress& entry : kEntries) {
    if (std::string(entry.name) == name) return entry.address;
  }
  return nullptr;
}

// The plug-in's name: its file name without folder and extension.
std::string PluginName(const std::string& path) {
  const std::string::size_type slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Searched in the file name alone, so a dot in a folder name does not count: C:\v1.2\Foo.dll
  // gives Foo, and a.b.dll gives a.b.
  const std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void Load(Listing& listing, const std::string& path) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) throw rbhost::HostError("cannot load " + path + ": error " + std::to_string(GetLastError()));
  auto main =
      reinterpret_cast<void (*)(REALResolver)>(reinterpret_cast<void (*)()>(GetProcAddress(module, "REALPluginMain")));
  if (main == nullptr) throw rbhost::HostError(path + " has no REALPluginMain");
  listing.registering = &listing.registry.plugin(PluginName(path));
  listing.registered = false;
  main(&Resolve);
  listing.registering = nullptr;
}

// Loads every plugin before printing, so one that cannot be loaded ends the run with nothing on
// stdout. Faults do not stop the listing; they follow it on stderr and turn the exit code to 1.
int Describe(int argc, char** argv) {
  Listing listing;
  gListing = &listing;
  rbhost::AddHostClasses(listing.registry, 0);
  for (int i = 1; i < argc; ++i) Load(listing, argv[i]);
  for (const auto& plugin : listing.registry.plugins()) {
    const std::string text = rbhost::Describe(*plugin) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  for (const std::string& fault : listing.faults) std::fprintf(stderr, "plugin-describe: %s\n", fault.c_str());
  return listing.faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: plugin-describe PLUGIN.dll...\n", stderr);
    return 2;
  }
  // The listing's lines end in \n alone, as on Linux.
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    return Describe(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plugin-describe: %s\n", e.what());
    return 1;
  }
}
