// The resolver plug-ins receive: an entry's name in, its address out, from the tables of
// every area of the host.
#include <allocation_faults.h>

#include <cstring>

#include "entry.h"

namespace rbhost {

namespace {
const EntryTable* AreaTables(size_t& count) {
  static const EntryTable kTables[] = {CoreEntries(),  EventEntries(),       WindowEntries(),  PictureEntries(),
                                       MovieEntries(), MoviePlayerEntries(), ControlEntries(), DateEntries()};
  count = sizeof kTables / sizeof kTables[0];
  return kTables;
}

void* FindEntry(const char* name) {
  size_t count = 0;
  const EntryTable* tables = AreaTables(count);
  for (size_t t = 0; t < count; ++t) {
    for (size_t i = 0; i < tables[t].count; ++i) {
      if (std::strcmp(tables[t].entries[i].name, name) == 0) return tables[t].entries[i].address;
    }
  }
  return nullptr;
}

void* ResolveFromTables(const char* name) {
  try {
    kzv::faults::SuspendFaults bookkeeping;  // a real resolver allocates nothing
    EntryControl& control = gState->entries[name];
    ++control.resolutions;
    if (control.removed) return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return FindEntry(name);
}

// A plug-in hands over its method records in the form the version it was told implies,
// so the host notes every answer of the version entry, including the 0.0 a failed call
// answers and a plug-in reads when the entry is withheld.
constexpr char kVersionEntry[] = "REALGetRBVersion";

double AnswerVersion() noexcept {
  static const auto answer = reinterpret_cast<double (*)()>(FindEntry(kVersionEntry));
  const double version = answer();
  if (gState != nullptr) NoteVersionAnswer(*gState, version);
  return version;
}
}  // namespace

void* ResolveEntry(const char* name) {
  if (gState == nullptr || name == nullptr) return nullptr;
  void* address = ResolveFromTables(name);
  if (std::strcmp(name, kVersionEntry) != 0) return address;
  if (address == nullptr) {
    NoteVersionAnswer(*gState, 0.0);
    return nullptr;
  }
  return reinterpret_cast<void*>(&AnswerVersion);
}

void* FindHostGlobalMethod(std::string_view declaration) {
  const EntryTable methods = HostGlobalMethods();
  for (size_t i = 0; i < methods.count; ++i) {
    if (EqualsIgnoringCase(methods.entries[i].name, declaration)) return methods.entries[i].address;
  }
  return nullptr;
}

}  // namespace rbhost
