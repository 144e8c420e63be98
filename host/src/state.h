// The host's private state and object layout. Plug-ins read a few words of it (the
// reference count, a memoryblock's byte address), so the layout is fixed here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rbhost/host.h"
#include "rbhost/system.h"
#include "sockets.h"

namespace rbhost {

// Every object starts with 20 header words, so that a plug-in searching the first 20
// words of any object stays inside it. The reference count sits where a host of
// the chosen version keeps it: word 0 below 5.0, word 4 from 5.0, word 3 from 5.4.
// Word 2 holds the class; words 8 to 19 the fields of the built-in classes.
struct ObjectHeader {
  uint32_t words[20];
};
constexpr uint32_t kObjectHeaderSize = sizeof(ObjectHeader);
constexpr uint32_t kClassWord = 2;
constexpr uint32_t kMagicWord = 1;
constexpr uint32_t kDestroyingWord = 5;  // non-zero while the object's destructors run
constexpr uint32_t kObjectMagic = 0x4F424A21;  // "!JBO"

// A memoryblock keeps its byte address in word 8 (within the first 20 words) and its
// size in word 9.
struct MemoryBlockFields {
  uint8_t* bytes;
  int32_t size;  // -1 when not known (a block over outside bytes)
  uint32_t ownsBytes;
  uint32_t littleEndian;  // byte order of the program's Short and Long; the platform's by default
};
constexpr uint32_t kBuiltInFieldsOffset = 32;

struct FolderItemFields {
  char* path;  // native path, owned; null for an item without a path
};

// Strings: the record plug-ins read (buffer at 4, length at 12), then the reference count
// (word 0 below 5.0, word 4 from 5.0: word 3 is the length), then the encoding.
struct StringRecord {
  REALstringStruct view;
  uint32_t word4;
  uint32_t encoding;
};

struct EntryControl {
  int calls = 0;
  int firstCall = 0;  // the place of its first call among every entry call, 1 for the first
  int resolutions = 0;
  bool removed = false;
  std::set<int> failingCalls;  // call numbers (1-based, counted from now) that fail
};

struct LoadedPlugin {
  std::string name;
  std::string copyPath;
  std::unique_ptr<PluginLibrary> library;
};

// A program's handler of one object's event, and the entry point the plug-in calls for it.
struct HandlerClosure {
  HandlerClosure(Declaration declaration, Host::EventHandler handler, void* entryPoint)
      : declaration(std::move(declaration)), handler(std::move(handler)), entryPoint(entryPoint) {}

  Declaration declaration;
  Host::EventHandler handler;
  void* entryPoint;
};

struct HostState {
  explicit HostState(double hostVersion);
  ~HostState();

  double version;
  uint32_t objectCountWord;
  uint32_t stringCountWord;

  Registry registry;
  // Method look-ups by class and lower-case name; cleared when anything is registered.
  std::unordered_map<const ClassInfo*, std::unordered_map<std::string, std::vector<const MethodInfo*>>> methodsByName;
  // Global methods by lower-case name, made for the first `globalsIndexed` globals.
  std::unordered_map<std::string, std::vector<const MethodInfo*>> globalsByName;
  size_t globalsIndexed = 0;
  std::string nameKey;  // the lower-case name of the look-up under way, reused
  std::unordered_set<REALobject> objects;
  std::unordered_set<REALstring> strings;
  std::vector<std::string> faults;

  std::unordered_map<std::string, EntryControl> entries;
  int anyEntryCalls = 0;
  int entryCallsSoFar = 0;  // every entry call since the host started
  int failingAnyEntryCall = 0;  // 0: none
  bool anyEntryFailed = false;
  std::string tempDir;
  std::vector<LoadedPlugin> plugins;
  PluginInfo* registering = nullptr;
  uint32_t nextEventId = 1;
  // What "REALGetRBVersion" last told a registering plug-in (0.0 when the call failed or
  // the entry was withheld): its method records come in the form that answer implies.
  const PluginInfo* versionAnsweredTo = nullptr;
  double versionAnswered = 0.0;

  std::function<void()> yieldHook;
  int yields = 0;

  SocketsSession sockets;
  bool closing = false;  // the host is going: leaked objects are freed without letting go of others
  bool inRuntime = true;  // a built application, not the IDE
  int32_t todayYear = 0, todayMonth = 0, todayDay = 0;  // the day a New Date starts on; 0: today
  uint32_t pathEncoding = kREALEncodingUTF8;  // of the paths "REALpathFromFolderItem" answers
  std::vector<REALobject> placedControls;  // controls on windows, in placing order, one reference each

  std::map<std::pair<REALobject, uint32_t>, std::unique_ptr<HandlerClosure>> handlers;
  std::vector<std::unique_ptr<HandlerClosure>> retiredHandlers;

  // Entry bookkeeping: counts the call; true when a test made this call fail.
  bool failCall(const char* entry, bool sweepPoint);
  void fault(std::string_view message);
  // The same where no exception may leave: a fault that cannot be recorded is dropped.
  void faultQuietly(const char* where, const char* what) noexcept;

  // Objects.
  REALobject newObject(const ClassInfo& cls);
  void lock(REALobject object);
  void unlock(REALobject object);
  bool isLive(REALobject object) const { return objects.count(object) != 0; }
  bool isBeingDestroyed(REALobject object) const {
    return reinterpret_cast<const ObjectHeader*>(object)->words[kDestroyingWord] != 0;
  }
  const ClassInfo& classOf(REALobject object) const;
  uint32_t& countWord(REALobject object) const;
  template <typename Fields>
  Fields* builtInFields(REALobject object) const {
    return reinterpret_cast<Fields*>(reinterpret_cast<char*>(object) + kBuiltInFieldsOffset);
  }

  // Strings.
  REALstring newString(const void* bytes, size_t length, uint32_t encoding);
  void lock(REALstring s);
  void unlock(REALstring s);
  bool isLive(REALstring s) const { return strings.count(s) != 0; }
  uint32_t& countWord(REALstring s) const;
  REALstring convert(REALstring s, uint32_t encoding);

  // Built-ins.
  REALobject newFolderItem(const std::string& path);
  REALobject newMemoryBlock(int32_t size);
  REALobject memoryBlockOver(void* bytes);

 private:
  void destroy(REALobject object);
  void releaseBuiltInFields(REALobject object);
};

extern HostState* gState;
HostState& State();

// Entries by name, for the resolver.
void* ResolveEntry(const char* name);
// Host global methods a plug-in may ask for by declaration.
void* FindHostGlobalMethod(std::string_view declaration);

// Registration of the records a plug-in hands over.
void RegisterClassRecord(HostState& state, REALclassDefinition* definition);
void RegisterExtensionRecord(HostState& state, REALclassDefinition* definition);
void RegisterMethodRecord(HostState& state, REALmethodDefinition* definition);
void RegisterControlRecord(HostState& state, REALcontrol* definition);
// Notes what the registering plug-in was told of the host version.
void NoteVersionAnswer(HostState& state, double version);
void AddBuiltInClasses(HostState& state);

}  // namespace rbhost
