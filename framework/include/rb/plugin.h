// What every plug-in includes: the records, the host entries, the registration
// wrappers and the shared helpers built on the entries.
#pragma once

#include "rb/host_entry.h"
#include "rb/host_types.h"
#include "rb/plugin_records.h"

// The fields of an object of a registered class: object address + the offset the host
// wrote into the class record. Read at each call.
template <typename Fields>
inline Fields* ClassData(REALobject object, const REALclassDefinition& definition) {
  return reinterpret_cast<Fields*>(reinterpret_cast<char*>(object) + definition.dataOffset);
}

// Each plug-in defines its registration routine; REALPluginMain runs it once.
void PluginEntry();

// The interface version announced at start-up: 9, unless a plug-in defines its own.
int32_t PluginInterfaceVersion();

// Registration: hosts below 5.9 receive method tables in the 12-byte form.
void RegisterClassDefinition(REALclassDefinition* definition);
void RegisterClassExtension(REALclassDefinition* definition);
void RegisterMethod(REALmethodDefinition* definition);
void RegisterMethods(REALmethodDefinition* definitions, uint32_t count);
void RegisterControl(REALcontrol* definition);

template <uint32_t N>
inline void RegisterMethods(REALmethodDefinition (&definitions)[N]) {
  RegisterMethods(definitions, N);
}

// The host version, read once.
double HostVersion();

// A host string's characters and length in bytes; nil reads as empty.
inline const char* StringChars(REALstring s) {
  return s != nullptr ? reinterpret_cast<const char*>(s->buffer + 1) : "";
}
inline uint32_t StringLength(REALstring s) { return s != nullptr ? s->length : 0; }

// The folder item's native path in the system encoding; the caller unlocks it.
REALstring FolderItemPath(REALfolderItem item);

REALstring StringFromBytes(const void* bytes, int32_t count, uint32_t encoding);
REALstring StringFromCString(const char* text, uint32_t encoding);
REALmemoryBlock MemoryBlockFromBytes(const void* bytes, int32_t count);

// Yielding to the host at most once every `ticks` steps of 16 ms.
void YieldThrottleStart(int32_t* last);
void YieldThrottle(int32_t ticks, int32_t* last);

// A host global method found by its declaration. The look-up is made once; when the host
// has no such method, every call answers the default without asking again.
template <typename Signature>
class HostGlobalMethod;

template <typename Result, typename... Args>
class HostGlobalMethod<Result(Args...)> {
 public:
  constexpr explicit HostGlobalMethod(const char* declaration) : declaration_(declaration) {}

  Result operator()(Args... args) {
    if (!attempted_) {
      attempted_ = true;
      address_ = REALLoadGlobalMethod("", declaration_);
    }
    if (address_ == nullptr) return Result();
    return reinterpret_cast<Result (*)(Args...)>(address_)(args...);
  }

 private:
  const char* declaration_;
  void* address_ = nullptr;
  bool attempted_ = false;
};
