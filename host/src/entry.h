// How the host's entries are made. Every entry a plug-in can resolve is a guarded body:
// the call is counted for the test controls, a call a test made fail answers the entry's
// failure value (nil, 0, nothing), and no exception ever reaches plug-in code, which is
// built without them: running out of memory answers the failure value, any other error
// does so too and is recorded as a host fault.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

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

// Whether a call of the entry is a failure point of a fault sweep (Host::failAnyEntry).
// Entries that make something (a string, an object, a block) or that may answer "none"
// (no handler, no such method) are; entries that answer nothing, and queries a host
// always answers the same for the same object (a version, a size, an encoding, a
// block's bytes), are not: their failure would be no failure a real host could have.
enum class Sweep { Point, NotAPoint };

template <auto Body>
struct GuardedEntry;

template <typename Result, typename... Args, Result (*Body)(HostState&, Args...)>
struct GuardedEntry<Body> {
  using ResultType = Result;
  static inline const char* name = "";
  static inline bool sweepPoint = false;

  static Result call(Args... args) noexcept {
    HostState* host = gState;
    if (host == nullptr) return Result();
    try {
      if (host->failCall(name, sweepPoint)) return Result();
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
EntryAddress Entry(const char* name, Sweep sweep = Sweep::Point) {
  GuardedEntry<Body>::name = name;
  GuardedEntry<Body>::sweepPoint = sweep == Sweep::Point && !std::is_void_v<typename GuardedEntry<Body>::ResultType>;
  return {name, reinterpret_cast<void*>(&GuardedEntry<Body>::call)};
}

// The tables of every area, and the host global methods plug-ins may load by declaration.
EntryTable CoreEntries();
EntryTable EventEntries();
EntryTable WindowEntries();
EntryTable ControlEntries();
EntryTable DateEntries();
EntryTable PictureEntries();
EntryTable MovieEntries();
EntryTable MoviePlayerEntries();
EntryTable HostGlobalMethods();

}  // namespace rbhost
