// What the loaded plug-ins registered, as the host keeps it, and the reading of the
// registration records they hand over. Shared with plugin-describe.exe, the Windows
// program that lists a DLL's registrations under Wine: nothing here depends on the
// host's object model.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rb/plugin_records.h"
#include "rbhost/declaration.h"

namespace rbhost {

struct ClassInfo;
class PreparedCall;  // how the host calls a function: made at its first call, kept with its record

struct MethodInfo {
  Declaration declaration;
  void* function = nullptr;
  void* setter = nullptr;
  uint32_t flags = 0;
  std::string plugin;

  mutable std::shared_ptr<const PreparedCall> preparedCall;
  mutable std::shared_ptr<const PreparedCall> preparedSetter;
};

struct PropertyInfo {
  std::string group;
  std::string name;
  TypeRef type;
  uint32_t flags = 0;
  void* getter = nullptr;
  void* setter = nullptr;
  uint32_t param = 0;
  std::vector<std::string> enumNames;  // the values the IDE offers by name, value i the i-th
  const ClassInfo* owner = nullptr;

  mutable std::shared_ptr<const PreparedCall> preparedGetter;
  mutable std::shared_ptr<const PreparedCall> preparedSetter;

  bool directRead() const { return getter == REALDirectAccess; }
  bool directWrite() const { return setter == REALDirectAccess; }
  bool readOnly() const { return setter == nullptr; }
};

struct EventInfo {
  Declaration declaration;
  uint32_t id = 0;
};

// The host's own classes, and what a class derived from one of them is.
enum class BuiltIn {
  None, Object, FolderItem, MemoryBlock, Picture, Graphics, Movie, MoviePlayer, Window, Application, PopupMenu, Date,
  Control,
};

struct ClassInfo {
  std::string name;
  const ClassInfo* super = nullptr;
  BuiltIn builtIn = BuiltIn::None;  // the built-in class this one is or derives from
  bool hostClass = false;           // defined by the host, not a plug-in
  std::string plugin;
  uint32_t dataSize = 0;
  uint32_t dataOffset = 0;
  uint32_t objectSize = 0;          // header and the data of every class in the chain
  void* constructor = nullptr;
  void* destructor = nullptr;
  uint32_t flags = 0;
  const REALcontrol* control = nullptr;  // a control's record: its behaviour table and palette figures
  std::vector<PropertyInfo> properties;
  std::vector<MethodInfo> methods;
  std::vector<MethodInfo> extensions;  // methods plug-ins added to a host class
  std::vector<EventInfo> events;

  bool derivesFrom(std::string_view className) const;
};

// One registration call a plug-in made.
struct Registration {
  enum class Kind { Class, Extension, Global, Control };
  Kind kind;
  const ClassInfo* cls = nullptr;   // the class or control registered, or the host class extended
  std::vector<MethodInfo> methods;  // an extension's methods, or the one global method
};

struct PluginInfo {
  std::string name;
  int32_t interfaceVersion = 0;
  std::vector<Registration> registrations;  // in the order the plug-in made them
};

class Registry {
 public:
  ClassInfo& addClass(ClassInfo info);
  const ClassInfo* findClass(std::string_view name) const;
  ClassInfo* findClass(std::string_view name);
  const std::deque<ClassInfo>& classes() const { return classes_; }

  std::vector<MethodInfo>& globals() { return globals_; }
  const std::vector<MethodInfo>& globals() const { return globals_; }

  PluginInfo& plugin(const std::string& name);
  const std::vector<std::unique_ptr<PluginInfo>>& plugins() const { return plugins_; }

 private:
  std::deque<ClassInfo> classes_;
  std::vector<MethodInfo> globals_;
  std::vector<std::unique_ptr<PluginInfo>> plugins_;
};

// The host's own classes (Object, FolderItem, MemoryBlock, ...), whose objects start with
// a header of `objectHeaderSize` bytes.
void AddHostClasses(Registry& registry, uint32_t objectHeaderSize);

// What reading one plug-in's records needs of the host that receives them.
struct RecordReading {
  Registry& registry;
  PluginInfo* plugin;       // the plug-in registering, or null
  double versionAnswered;   // the host version the plug-in was told: below 5.9 its
                            // method tables come in the older 12-byte form
  uint32_t& nextEventId;    // the host word given to the next event
};

// Each reads one record as its registration entry receives it, keeps what it registers in
// the registry and the plug-in's registrations, and writes the words the host fills in
// (data offset, event host words). A record the host cannot take (an unknown super or
// extended class, a declaration it cannot read) throws HostError, and nothing of it is
// kept.
void ReadClassRecord(RecordReading& reading, REALclassDefinition& record);
void ReadExtensionRecord(RecordReading& reading, const REALclassDefinition& record);
void ReadMethodRecord(RecordReading& reading, const REALmethodDefinition& record);
void ReadControlRecord(RecordReading& reading, REALcontrol& record);

// A property or event of a class or of its bases, by name without case; null when none.
const PropertyInfo* FindProperty(const ClassInfo& cls, std::string_view name);
const EventInfo* FindEvent(const ClassInfo& cls, std::string_view name);

// The listing `plugin-host describe` prints for one plug-in.
std::string Describe(const PluginInfo& plugin);

}  // namespace rbhost
