// How the host's entries are made. Every entry a plug-in can resolve is a guarded body:
// the call is counted for the test controls, a call a test made fail answers the entry's
// failure value (nil, 0, nothing), and no exception ever reaches plug-in code, which is
// built without them: running out of memory answers the failure value, any other error
// does so too and is recorded as a host fault.
#pragma once

#include <cstddef>
#include <new>

#include "state.h"

namespace rbhost {

struct EntryAddress {
  const char* name;
  void* address;
};

// The entries of one area of the host (strings, objects, pictures, ...).
struct EntryTable {
  const EntryAddress* entries;
  size_t count;
};

template <size_t N>
constexpr EntryTable Entries(const EntryAddress (&entries)[N]) {
  return {entries, N};
}

template <auto Body>
struct GuardedEntry;

template <typename Result, typename... Args, Result (*Body)(HostState&, Args...)>
struct GuardedEntry<Body> {
  static inline const char* name = "";

  static Result call(Args... args) noexcept {
    HostState* host = gState;
    if (host == nullptr) return Result();
    try {
      if (host->failCall(name)) return Result();
      return Body(*host, args...);
    } catch (const std::bad_alloc&) {
      return Result();
    } catch (const std::exception& e) {
      host->faultQuietly(name, e.what());
      return Result();
    }
  }
};

// A row of an entry table: the entry's name and its guarded body,
//   Entry<&BuildString>("REALBuildString")
template <auto Body>
EntryAddress Entry(const char* name) {
  GuardedEntry<Body>::name = name;
  return {name, reinterpret_cast<void*>(&GuardedEntry<Body>::call)};
}

// The tables of every area, and the host global methods plug-ins may load by declaration.
EntryTable CoreEntries();
EntryTable EventEntries();
EntryTable WindowEntries();
EntryTable HostGlobalMethods();

}  // namespace rbhost
