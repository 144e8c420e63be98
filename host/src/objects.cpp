/*
 * Makes, counts and destroys the objects the host shares with plug-ins, and counts entry calls so
 * that a chosen call can be made to fail. `newObject` builds an object in one zeroed block, enters
 * it in `objects`, sets up its built-in fields and then runs its constructors. `lock` and `unlock`
 * move its count, and the `unlock` that reaches 0 calls `destroy`, which takes those steps back in
 * reverse. Misuse of the count is noted in `faults` rather than thrown.
 */
#include <allocation_faults.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "builtin_classes.h"
#include "state.h"

namespace rbhost {

HostState* gState = nullptr;

HostState& State() {
  if (gState == nullptr) throw HostError("no host is alive");
  return *gState;
}

namespace {
// A 5.3 host counts an object's references in word 4, a 5.4 host in word 3 and a 4.5 host in word
// 0. Strings differ: their count stays in word 4 from 5.0 on.
uint32_t CountWordFor(double version) {
  if (version < 5.0) return 0;
  if (version < 5.4) return 4;
  return 3;
}
}  // namespace

HostState::HostState(double hostVersion)
    : version(hostVersion),
      objectCountWord(CountWordFor(hostVersion)),
      stringCountWord(hostVersion < 5.0 ? 0 : 4) {}

// A call fails by its number at this entry, counted from 1, or by its place among the sweep-point
// calls. Both are worked out before returning, so `anyEntryCalls` advances even when the call
// already fails by name.
bool HostState::failCall(const char* entry, bool sweepPoint) {
  // The test controls' own bookkeeping is never a failure point.
  kzv::faults::SuspendFaults bookkeeping;
  EntryControl& control = entries[entry];
  ++entryCallsSoFar;
  if (++control.calls == 1) control.firstCall = entryCallsSoFar;
  // Erasing both asks and consumes: a listed call number fails once and is gone.
  const bool failsByName = control.failingCalls.erase(control.calls) != 0;
  const bool failsByCount = sweepPoint && ++anyEntryCalls == failingAnyEntryCall;
  if (failsByCount) anyEntryFailed = true;
  return failsByName || failsByCount;
}

void HostState::fault(std::string_view message) {
  kzv::faults::SuspendFaults bookkeeping;
  faults.emplace_back(message);
}

// Building the message can itself throw, so the message is lost rather than let an exception out.
void HostState::faultQuietly(const char* where, const char* what) noexcept {
  try {
    fault(std::string(where) + ": " + what);
  } catch (...) {
  }
}

uint32_t& HostState::countWord(REALobject object) const {
  return reinterpret_cast<ObjectHeader*>(object)->words[objectCountWord];
}

const ClassInfo& HostState::classOf(REALobject object) const {
  return *reinterpret_cast<const ClassInfo*>(reinterpret_cast<ObjectHeader*>(object)->words[kClassWord]);
}

namespace {
// Base classes first.
void RunConstructors(const ClassInfo& cls, REALobject object) {
  if (cls.super != nullptr) RunConstructors(*cls.super, object);
  if (cls.constructor != nullptr) reinterpret_cast<void (*)(REALobject)>(cls.constructor)(object);
}
}  // namespace

// The caller owns the one reference returned. The count is set before any constructor runs, so a
// constructor that locks and unlocks the object does not destroy it.
REALobject HostState::newObject(const ClassInfo& cls) {
  std::unique_ptr<ObjectHeader, decltype(&std::free)> header(
      static_cast<ObjectHeader*>(kzv::faults::allocateZeroed(cls.objectSize)), &std::free);
  if (!header) return nullptr;
  header->words[kMagicWord] = kObjectMagic;
  header->words[kClassWord] = reinterpret_cast<uint32_t>(&cls);
  auto object = reinterpret_cast<REALobject>(header.get());
  countWord(object) = 1;
  try {
    // `header` still owns the block here, so a failed insert frees it; only an object that is
    // entered gets released from it.
    objects.insert(object);
  } catch (const std::bad_alloc&) {
    return nullptr;  // callers answer nil, releasing what they made for the object
  }
  header.release();
  // Built-in fields come before the constructors, so plug-in code finds them set up.
  const BuiltInClass* builtInClass = FindBuiltInClass(cls.builtIn);
  if (builtInClass != nullptr && builtInClass->initialize != nullptr) builtInClass->initialize(*this, object);

  RunConstructors(cls, object);
  return object;
}

void HostState::releaseBuiltInFields(REALobject object) {
  const BuiltInClass* builtInClass = FindBuiltInClass(classOf(object).builtIn);
  if (builtInClass != nullptr && builtInClass->release != nullptr) builtInClass->release(*this, object);
}

void HostState::lock(REALobject object) {
  if (object == nullptr) return;
  if (!isLive(object)) return fault("lock of an object that is not alive");
  ++countWord(object);
}

void HostState::unlock(REALobject object) {
  if (object == nullptr) return;
  if (!isLive(object)) return fault("unlock of an object that is not alive");
  uint32_t& count = countWord(object);
  const bool beingDestroyed = isBeingDestroyed(object);
  // Checked before the decrement, because the unsigned count would wrap from 0 to 4294967295.
  if (count == 0) {
    return fault(beingDestroyed ? "unlock of an object being destroyed" : "unlock of an object whose count is 0");
  }
  // A reference taken and given back while the object is destroyed does not destroy it again.
  if (--count == 0 && !beingDestroyed) destroy(object);
}

// Letting go of an object never fails: what the host does for it is no failure point.
void HostState::destroy(REALobject object) {
  const ClassInfo& cls = classOf(object);
  uint32_t& destroyingWord = reinterpret_cast<ObjectHeader*>(object)->words[kDestroyingWord];
  destroyingWord = 1;
  // Derived class first, the reverse of `RunConstructors`. The built-in fields are still intact,
  // so a destructor can use them.
  for (const ClassInfo* c = &cls; c != nullptr; c = c->super) {
    if (c->destructor != nullptr) reinterpret_cast<void (*)(REALobject)>(c->destructor)(object);
  }
  // Suspended only from here on: plug-in code run by the destructors above can still meet
  // failures.
  kzv::faults::SuspendFaults hostBookkeeping;
  releaseBuiltInFields(object);
  destroyingWord = 0;
  if (const uint32_t held = countWord(object); held != 0) {
    fault("a " + cls.name + " was destroyed while " + std::to_string(held) + " reference(s) to it were still held");
  }
  // A handler of this object may be running (it let go of the object's last reference).
  for (auto it = handlers.lower_bound({object, 0}); it != handlers.end() && it->first.first == object;) {
    retiredHandlers.push_back(std::move(it->second));
    it = handlers.erase(it);
  }
  objects.erase(object);
  std::free(object);
}

REALobject HostState::newFolderItem(const std::string& path) {
  REALobject item = newObject(*registry.findClass("FolderItem"));
  if (item == nullptr || path.empty()) return item;
  // The extra byte stays zero and ends the string, since the copy below leaves it out.
  auto* copy = static_cast<char*>(kzv::faults::allocateZeroed(path.size() + 1));
  if (copy == nullptr) {
    unlock(item);
    return nullptr;
  }
  std::memcpy(copy, path.c_str(), path.size());
  builtInFields<FolderItemFields>(item)->path = copy;
  return item;
}

REALobject HostState::newMemoryBlock(int32_t size) {
  if (size < 0) return nullptr;
  // A block of size 0 still has an address, as the host's own blocks do.
  auto* bytes = static_cast<uint8_t*>(kzv::faults::allocateZeroed(size > 0 ? size : 1));
  if (bytes == nullptr) return nullptr;
  REALobject block = newObject(*registry.findClass("MemoryBlock"));
  if (block == nullptr) {
    std::free(bytes);
    return nullptr;
  }
  auto* fields = builtInFields<MemoryBlockFields>(block);
  fields->bytes = bytes;
  fields->size = size;
  fields->ownsBytes = 1;
  return block;
}

REALobject HostState::memoryBlockOver(void* bytes) {
  REALobject block = newObject(*registry.findClass("MemoryBlock"));
  if (block != nullptr) builtInFields<MemoryBlockFields>(block)->bytes = static_cast<uint8_t*>(bytes);
  return block;
}

HostState::~HostState() {
  handlers.clear();
  // Set before the loop because `ReleaseGraphics` reads it. Unlocking a picture from there could
  // touch one this loop has already freed, or erase from `objects` while it is being walked.
  closing = true;
  // Whatever is still alive leaked; its memory goes without running plug-in code.
  for (REALobject object : objects) {
    releaseBuiltInFields(object);
    std::free(object);
  }
  for (REALstring s : strings) {
    delete[] s->buffer;
    delete reinterpret_cast<StringRecord*>(s);
  }
}

}  // namespace rbhost
