// The host's entries, as plug-ins find them through the resolver. Each answers its
// failure value when a test made the call fail.
#include <cstring>
#include <string_view>

#include "state.h"

namespace rbhost {
namespace {

void RegisterPluginVersion(int32_t version) {
  HostState& host = State();
  if (host.failCall("RegisterPluginVersion")) return;
  if (host.registering != nullptr) host.registering->interfaceVersion = version;
}

void PluginRegisterClass(REALclassDefinition* definition) {
  HostState& host = State();
  if (!host.failCall("PluginRegisterClass")) RegisterClassRecord(host, definition);
}

void PluginRegisterClassExtension(REALclassDefinition* definition) {
  HostState& host = State();
  if (!host.failCall("PluginRegisterClassExtension")) RegisterExtensionRecord(host, definition);
}

void PluginRegisterMethod(REALmethodDefinition* definition) {
  HostState& host = State();
  if (!host.failCall("PluginRegisterMethod")) RegisterMethodRecord(host, definition);
}

void PluginRegisterControl(REALcontrol* definition) {
  HostState& host = State();
  if (!host.failCall("PluginRegisterControl")) RegisterControlRecord(host, definition);
}

REALobject PluginNewInstance(const char* className) {
  HostState& host = State();
  if (host.failCall("PluginNewInstance") || className == nullptr) return nullptr;
  const ClassInfo* cls = host.registry.findClass(className);
  return cls != nullptr ? host.newObject(*cls) : nullptr;
}

void REALLockObject(REALobject object) {
  HostState& host = State();
  if (!host.failCall("REALLockObject")) host.lock(object);
}

void REALUnlockObject(REALobject object) {
  HostState& host = State();
  if (!host.failCall("REALUnlockObject")) host.unlock(object);
}

void REALLockString(REALstring s) {
  HostState& host = State();
  if (!host.failCall("REALLockString")) host.lock(s);
}

void REALUnlockString(REALstring s) {
  HostState& host = State();
  if (!host.failCall("REALUnlockString")) host.unlock(s);
}

REALstring REALBuildString(const void* bytes, int32_t length) {
  HostState& host = State();
  if (host.failCall("REALBuildString") || length < 0 || (bytes == nullptr && length > 0)) return nullptr;
  return host.newString(bytes, static_cast<size_t>(length), kREALEncodingUnknown);
}

void REALSetStringEncoding(REALstring s, uint32_t encoding) {
  HostState& host = State();
  if (host.failCall("REALSetStringEncoding") || !host.isLive(s)) return;
  reinterpret_cast<StringRecord*>(s)->encoding = encoding;
}

uint32_t REALGetStringEncoding(REALstring s) {
  HostState& host = State();
  if (host.failCall("REALGetStringEncoding") || !host.isLive(s)) return kREALEncodingUnknown;
  return reinterpret_cast<StringRecord*>(s)->encoding;
}

REALstring REALConvertString(REALstring s, uint32_t encoding) {
  HostState& host = State();
  if (host.failCall("REALConvertString")) return nullptr;
  return host.convert(s, encoding);
}

// The system's text is UTF-8 here: the ANSI code page of the Win32 substitute.
uint32_t REALGetFontEncoding(const char*) {
  HostState& host = State();
  if (host.failCall("REALGetFontEncoding")) return 0;
  return kREALEncodingUTF8;
}

REALstring REALpathFromFolderItem(REALfolderItem item) {
  HostState& host = State();
  if (host.failCall("REALpathFromFolderItem") || !host.isLive(item)) return nullptr;
  if (host.classOf(item).builtIn != BuiltIn::FolderItem) return nullptr;
  const char* path = host.builtInFields<FolderItemFields>(item)->path;
  if (path == nullptr) return nullptr;
  return host.newString(path, std::strlen(path), kREALEncodingUTF8);
}

REALfolderItem FolderItemFromPath(const char* path) {
  HostState& host = State();
  if (host.failCall("FolderItemFromPath") || path == nullptr || *path == 0) return nullptr;
  return host.newFolderItem(path);
}

void* REALLoadGlobalMethod(const char* module, const char* declaration) {
  HostState& host = State();
  if (host.failCall("REALLoadGlobalMethod") || declaration == nullptr) return nullptr;
  if (module != nullptr && *module != 0) return nullptr;
  return FindHostGlobalMethod(declaration);
}

REALmemoryBlock NewMemoryBlockEntry(int32_t size) {
  HostState& host = State();
  if (host.failCall("newMemoryBlock")) return nullptr;
  return host.newMemoryBlock(size);
}

MemoryBlockFields* BlockFields(HostState& host, REALmemoryBlock block) {
  if (!host.isLive(block) || host.classOf(block).builtIn != BuiltIn::MemoryBlock) return nullptr;
  return host.builtInFields<MemoryBlockFields>(block);
}

void* memoryBlockGetPtr(REALmemoryBlock block) {
  HostState& host = State();
  if (host.failCall("memoryBlockGetPtr")) return nullptr;
  MemoryBlockFields* fields = BlockFields(host, block);
  return fields != nullptr ? fields->bytes : nullptr;
}

int32_t memoryBlockGetSize(REALmemoryBlock block) {
  HostState& host = State();
  if (host.failCall("memoryBlockGetSize")) return 0;
  MemoryBlockFields* fields = BlockFields(host, block);
  return fields != nullptr ? fields->size : 0;
}

REALmemoryBlock PtrToMemoryBlock(void* bytes) {
  HostState& host = State();
  if (host.failCall("PtrToMemoryBlock") || bytes == nullptr) return nullptr;
  return host.memoryBlockOver(bytes);
}

double REALGetRBVersion() {
  HostState& host = State();
  if (host.failCall("REALGetRBVersion")) return 0.0;
  return host.version;
}

void REALYieldToRB() {
  HostState& host = State();
  if (host.failCall("REALYieldToRB")) return;
  ++host.yields;
  if (!host.yieldHook) return;
  try {
    host.yieldHook();
  } catch (const std::exception& e) {
    host.fault(std::string("yield hook: ") + e.what());
  }
}

struct EntryAddress {
  const char* name;
  void* address;
};

const EntryAddress kEntries[] = {
    {"RegisterPluginVersion", reinterpret_cast<void*>(&RegisterPluginVersion)},
    {"PluginRegisterClass", reinterpret_cast<void*>(&PluginRegisterClass)},
    {"PluginRegisterClassExtension", reinterpret_cast<void*>(&PluginRegisterClassExtension)},
    {"PluginRegisterMethod", reinterpret_cast<void*>(&PluginRegisterMethod)},
    {"PluginRegisterControl", reinterpret_cast<void*>(&PluginRegisterControl)},
    {"PluginNewInstance", reinterpret_cast<void*>(&PluginNewInstance)},
    {"REALLockObject", reinterpret_cast<void*>(&REALLockObject)},
    {"REALUnlockObject", reinterpret_cast<void*>(&REALUnlockObject)},
    {"REALLockString", reinterpret_cast<void*>(&REALLockString)},
    {"REALUnlockString", reinterpret_cast<void*>(&REALUnlockString)},
    {"REALBuildString", reinterpret_cast<void*>(&REALBuildString)},
    {"REALSetStringEncoding", reinterpret_cast<void*>(&REALSetStringEncoding)},
    {"REALGetStringEncoding", reinterpret_cast<void*>(&REALGetStringEncoding)},
    {"REALConvertString", reinterpret_cast<void*>(&REALConvertString)},
    {"REALGetFontEncoding", reinterpret_cast<void*>(&REALGetFontEncoding)},
    {"REALpathFromFolderItem", reinterpret_cast<void*>(&REALpathFromFolderItem)},
    {"FolderItemFromPath", reinterpret_cast<void*>(&FolderItemFromPath)},
    {"REALLoadGlobalMethod", reinterpret_cast<void*>(&REALLoadGlobalMethod)},
    {"newMemoryBlock", reinterpret_cast<void*>(&NewMemoryBlockEntry)},
    {"memoryBlockGetPtr", reinterpret_cast<void*>(&memoryBlockGetPtr)},
    {"memoryBlockGetSize", reinterpret_cast<void*>(&memoryBlockGetSize)},
    {"PtrToMemoryBlock", reinterpret_cast<void*>(&PtrToMemoryBlock)},
    {"REALGetRBVersion", reinterpret_cast<void*>(&REALGetRBVersion)},
    {"REALYieldToRB", reinterpret_cast<void*>(&REALYieldToRB)},
    {"GetEventInstance", reinterpret_cast<void*>(&GetEventInstanceEntry)},
};

// Host global methods plug-ins can load by declaration.
REALfolderItem GetFolderItem(REALstring path, int32_t /*pathMode*/) {
  HostState& host = State();
  if (!host.isLive(path) || path->length == 0) return nullptr;
  return host.newFolderItem(std::string(reinterpret_cast<char*>(path->buffer + 1), path->length));
}

const EntryAddress kGlobalMethods[] = {
    {"GetFolderItem(path as string, pathMode as integer) as folderitem", reinterpret_cast<void*>(&GetFolderItem)},
};

}  // namespace

void* ResolveEntry(const char* name) {
  if (gState == nullptr || name == nullptr) return nullptr;
  EntryControl& control = gState->entries[name];
  ++control.resolutions;
  if (control.removed) return nullptr;
  for (const EntryAddress& entry : kEntries) {
    if (std::strcmp(entry.name, name) == 0) return entry.address;
  }
  return nullptr;
}

void* FindHostGlobalMethod(std::string_view declaration) {
  for (const EntryAddress& method : kGlobalMethods) {
    if (EqualsIgnoringCase(method.name, declaration)) return method.address;
  }
  return nullptr;
}

}  // namespace rbhost
