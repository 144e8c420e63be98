// The host's core entries, as plug-ins find them through the resolver: registration,
// objects, strings and encodings, folder items, memoryblocks, version and yielding.
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "entry.h"

#include <allocation_faults.h>

namespace rbhost {
namespace {

// The version belongs to the plug-in being registered at the moment; a call at any other time has
// no record to write to and is ignored.
void RegisterPluginVersion(HostState& host, int32_t version) {
  if (host.registering != nullptr) host.registering->interfaceVersion = version;
}

void PluginRegisterClass(HostState& host, REALclassDefinition* definition) { RegisterClassRecord(host, definition); }

void PluginRegisterClassExtension(HostState& host, REALclassDefinition* definition) {
  RegisterExtensionRecord(host, definition);
}

void PluginRegisterMethod(HostState& host, REALmethodDefinition* definition) {
  RegisterMethodRecord(host, definition);
}

void PluginRegisterControl(HostState& host, REALcontrol* definition) { RegisterControlRecord(host, definition); }

// Answers null for a null or unknown class name, so a plug-in has to test the result.
REALobject PluginNewInstance(HostState& host, const char* className) {
  if (className == nullptr) return nullptr;
  const ClassInfo* cls = host.registry.findClass(className);
  return cls != nullptr ? host.newObject(*cls) : nullptr;
}

void REALLockObject(HostState& host, REALobject object) { host.lock(object); }
void REALUnlockObject(HostState& host, REALobject object) { host.unlock(object); }
void REALLockString(HostState& host, REALstring s) { host.lock(s); }
void REALUnlockString(HostState& host, REALstring s) { host.unlock(s); }

// A negative length, or a length without bytes, gives null. Null bytes with length 0 pass and
// reach newString as an empty string. The encoding starts as unknown until REALSetStringEncoding
// names it.
REALstring REALBuildString(HostState& host, const void* bytes, int32_t length) {
  if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
  return host.newString(bytes, static_cast<size_t>(length), kREALEncodingUnknown);
}

// Changes the label alone and leaves the bytes as they are; REALConvertString is the entry for
// conversion. The record is shared, so every holder of this string sees the new label.
void REALSetStringEncoding(HostState& host, REALstring s, uint32_t encoding) {
  if (host.isLive(s)) reinterpret_cast<StringRecord*>(s)->encoding = encoding;
}

uint32_t REALGetStringEncoding(HostState& host, REALstring s) {
  return host.isLive(s) ? reinterpret_cast<StringRecord*>(s)->encoding : kREALEncodingUnknown;
}

REALstring REALConvertString(HostState& host, REALstring s, uint32_t encoding) { return host.convert(s, encoding); }

// The system's text is UTF-8 here: the ANSI code page of the Win32 substitute.
uint32_t REALGetFontEncoding(HostState&, const char*) { return kREALEncodingUTF8; }

// In the host's encoding of paths: UTF-8 unless a test chose another.
REALstring REALpathFromFolderItem(HostState& host, REALfolderItem item) {
  if (!host.isLive(item) || host.classOf(item).builtIn != BuiltIn::FolderItem) return nullptr;
  const char* path = host.builtInFields<FolderItemFields>(item)->path;
  if (path == nullptr) return nullptr;
  REALstring utf8 = host.newString(path, std::strlen(path), kREALEncodingUTF8);
  if (utf8 == nullptr || host.pathEncoding == kREALEncodingUTF8) return utf8;
  REALstring converted = host.convert(utf8, host.pathEncoding);
  host.unlock(utf8);
  return converted;
}

// A null or empty path gives null, not an item for some default folder.
REALfolderItem FolderItemFromPath(HostState& host, const char* path) {
  if (path == nullptr || *path == 0) return nullptr;
  return host.newFolderItem(path);
}

// Finds global methods of the host itself: null or an empty string for `module` means global, and
// any named module gives null. The declaration is looked up among those that HostGlobalMethods
// lists.
void* REALLoadGlobalMethod(HostState&, const char* module, const char* declaration) {
  if (declaration == nullptr || (module != nullptr && *module != 0)) return nullptr;
  return FindHostGlobalMethod(declaration);
}

REALmemoryBlock NewMemoryBlock(HostState& host, int32_t size) { return host.newMemoryBlock(size); }

// Guards both queries below, which turn its null into a null pointer or a size of 0 for anything
// that is not a live memoryblock.
MemoryBlockFields* BlockFields(HostState& host, REALmemoryBlock block) {
  if (!host.isLive(block) || host.classOf(block).builtIn != BuiltIn::MemoryBlock) return nullptr;
  return host.builtInFields<MemoryBlockFields>(block);
}

void* MemoryBlockGetPtr(HostState& host, REALmemoryBlock block) {
  MemoryBlockFields* fields = BlockFields(host, block);
  return fields != nullptr ? fields->bytes : nullptr;
}

int32_t MemoryBlockGetSize(HostState& host, REALmemoryBlock block) {
  MemoryBlockFields* fields = BlockFields(host, block);
  return fields != nullptr ? fields->size : 0;
}

REALmemoryBlock PtrToMemoryBlock(HostState& host, void* bytes) {
  return bytes != nullptr ? host.memoryBlockOver(bytes) : nullptr;
}

double REALGetRBVersion(HostState& host) { return host.version; }

void REALYieldToRB(HostState& host) {
  // Counted before the hook is looked for, so yields are recorded even when the program set none.
  ++host.yields;
  if (!host.yieldHook) return;
  // The hook is the program's code, not the plug-in's, so faults are suspended until it has
  // returned, including while an exception is handled below.
  kzv::faults::SuspendFaults programCode;
  // An exception must not travel through the plug-in that called this entry, so one derived from
  // std::exception is recorded as a host fault and the yield returns normally.
  try {
    host.yieldHook();
  } catch (const std::exception& e) {
    host.fault(std::string("yield hook: ") + e.what());
  }
}

// Host global methods plug-ins can load by declaration.
// The path is read in its own encoding, as the host reads any string: a UTF-16 path from
// the wide shell functions names the same folder as its UTF-8 form.
REALfolderItem GetFolderItem(HostState& host, REALstring path, int32_t /*pathMode*/) {
  // A nil or empty path gives no folder item.
  if (!host.isLive(path) || path->length == 0) return nullptr;
  if (reinterpret_cast<StringRecord*>(path)->encoding == kREALEncodingUTF16) {
    // The converted string comes with a reference of its own. The deleter gives it back after the
    // inner call has built the item, and does not run when the conversion gave null.
    const std::unique_ptr<REALstringStruct, std::function<void(REALstring)>> utf8(
        host.convert(path, kREALEncodingUTF8), [&host](REALstring s) { host.unlock(s); });
    // The inner call sees the UTF-8 form and takes the direct way below, so this goes one level
    // deep.
    return utf8 ? GetFolderItem(host, utf8.get(), 0) : nullptr;
  }
  // The text begins after the first byte of `buffer` and is copied by its stored length, without
  // relying on a terminating zero.
  return host.newFolderItem(std::string(reinterpret_cast<char*>(path->buffer + 1), path->length));
}

}  // namespace

EntryTable CoreEntries() {
  // The strings are the names plug-ins ask for, so they must stay as they are even where the
  // function here is spelled differently, as with newMemoryBlock and NewMemoryBlock.
  static const EntryAddress kEntries[] = {
      Entry<&RegisterPluginVersion>("RegisterPluginVersion"),
      Entry<&PluginRegisterClass>("PluginRegisterClass"),
      Entry<&PluginRegisterClassExtension>("PluginRegisterClassExtension"),
      Entry<&PluginRegisterMethod>("PluginRegisterMethod"),
      Entry<&PluginRegisterControl>("PluginRegisterControl"),
      Entry<&PluginNewInstance>("PluginNewInstance"),
      Entry<&REALLockObject>("REALLockObject"),
      Entry<&REALUnlockObject>("REALUnlockObject"),
      Entry<&REALLockString>("REALLockString"),
      Entry<&REALUnlockString>("REALUnlockString"),
      Entry<&REALBuildString>("REALBuildString"),
      Entry<&REALSetStringEncoding>("REALSetStringEncoding"),
      Entry<&REALGetStringEncoding>("REALGetStringEncoding", Sweep::NotAPoint),
      Entry<&REALConvertString>("REALConvertString"),
      Entry<&REALGetFontEncoding>("REALGetFontEncoding", Sweep::NotAPoint),
      Entry<&REALpathFromFolderItem>("REALpathFromFolderItem"),
      Entry<&FolderItemFromPath>("FolderItemFromPath"),
      Entry<&REALLoadGlobalMethod>("REALLoadGlobalMethod"),
      Entry<&NewMemoryBlock>("newMemoryBlock"),
      Entry<&MemoryBlockGetPtr>("memoryBlockGetPtr", Sweep::NotAPoint),
      Entry<&MemoryBlockGetSize>("memoryBlockGetSize", Sweep::NotAPoint),
      Entry<&PtrToMemoryBlock>("PtrToMemoryBlock"),
      Entry<&REALGetRBVersion>("REALGetRBVersion", Sweep::NotAPoint),
      Entry<&REALYieldToRB>("REALYieldToRB"),
  };
  return Entries(kEntries);
}

EntryTable HostGlobalMethods() {
  // Here the key is a whole declaration rather than a bare name, the form in which
  // REALLoadGlobalMethod receives it.
  static const EntryAddress kMethods[] = {
      Entry<&GetFolderItem>("GetFolderItem(path as string, pathMode as integer) as folderitem"),
  };
  return Entries(kMethods);
}

}  // namespace rbhost
