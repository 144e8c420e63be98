#include "rbhost/registry.h"

#include <utility>

#include "rbhost/error.h"

namespace rbhost {

// A class counts as derived from itself. "object" is answered before the walk, so it holds even
// for a class without a super class.
bool ClassInfo::derivesFrom(std::string_view className) const {
  if (EqualsIgnoringCase(className, "object")) return true;
  for (const ClassInfo* c = this; c != nullptr; c = c->super) {
    if (EqualsIgnoringCase(c->name, className)) return true;
  }
  return false;
}

// Classes point at each other through `super`, and properties and registrations keep pointers to
// them too, so adding a class must not move those already stored.
ClassInfo& Registry::addClass(ClassInfo info) {
  classes_.push_back(std::move(info));
  return classes_.back();
}

// Searches in the order of adding, so of two classes with the same name the earlier one is found.
ClassInfo* Registry::findClass(std::string_view name) {
  for (ClassInfo& c : classes_) {
    if (EqualsIgnoringCase(c.name, name)) return &c;
  }
  return nullptr;
}

const ClassInfo* Registry::findClass(std::string_view name) const {
  return const_cast<Registry*>(this)->findClass(name);
}

namespace {
// The first member named `name` in the class chain, from the list `members` picks out.
template <typename Member, typename Members, typename NameOf>
const Member* FindInChain(const ClassInfo& cls, std::string_view name, Members members, NameOf nameOf) {
  // Starts at the class itself, so its own member hides one of the same name in a base class.
  for (const ClassInfo* c = &cls; c != nullptr; c = c->super) {
    for (const Member& member : members(*c)) {
      if (EqualsIgnoringCase(nameOf(member), name)) return &member;
    }
  }
  return nullptr;
}
}  // namespace

// The list must be picked out by reference: the pointer returned leads into it, and would dangle
// if it led into a copy.
const PropertyInfo* FindProperty(const ClassInfo& cls, std::string_view name) {
  return FindInChain<PropertyInfo>(
      cls, name, [](const ClassInfo& c) -> auto& { return c.properties; },
      [](const PropertyInfo& p) -> const std::string& { return p.name; });
}

const EventInfo* FindEvent(const ClassInfo& cls, std::string_view name) {
  return FindInChain<EventInfo>(
      cls, name, [](const ClassInfo& c) -> auto& { return c.events; },
      [](const EventInfo& e) -> const std::string& { return e.declaration.name; });
}

// Adds an entry at each call without looking for the name first. Each entry has its own
// allocation, so the reference returned stays good when `plugins_` grows.
PluginInfo& Registry::plugin(const std::string& name) {
  plugins_.push_back(std::make_unique<PluginInfo>());
  plugins_.back()->name = name;
  return *plugins_.back();
}

namespace {

struct HostClass {
  const char* name;
  BuiltIn kind;
  const char* superName;  // null: Object
};

// The host classes the plug-ins extend, derive from or receive.
constexpr HostClass kHostClasses[] = {
    {"Object", BuiltIn::Object, nullptr},
    {"FolderItem", BuiltIn::FolderItem, nullptr},
    {"MemoryBlock", BuiltIn::MemoryBlock, nullptr},
    {"Picture", BuiltIn::Picture, nullptr},
    {"Graphics", BuiltIn::Graphics, nullptr},
    {"Movie", BuiltIn::Movie, nullptr},
    {"EditableMovie", BuiltIn::Movie, "Movie"},
    {"MoviePlayer", BuiltIn::MoviePlayer, nullptr},
    {"Window", BuiltIn::Window, nullptr},
    {"Application", BuiltIn::Application, nullptr},
    {"PopupMenu", BuiltIn::PopupMenu, nullptr},
    {"Date", BuiltIn::Date, nullptr},
    {"RectControl", BuiltIn::Control, nullptr},
};

}  // namespace

void AddHostClasses(Registry& registry, uint32_t objectHeaderSize) {
  for (const HostClass& h : kHostClasses) {
    ClassInfo cls;
    cls.name = h.name;
    cls.builtIn = h.kind;
    cls.hostClass = true;
    // The super class must already be added, which makes the order of the table matter: Object
    // stands first and Movie before EditableMovie.
    if (h.kind != BuiltIn::Object) cls.super = registry.findClass(h.superName != nullptr ? h.superName : "Object");
    // A host class has no data part of its own, so the data of a class derived from it starts
    // right after the header.
    cls.dataOffset = objectHeaderSize;
    cls.objectSize = objectHeaderSize;
    registry.addClass(std::move(cls));
  }
}

namespace {

// Rounds up to a multiple of 8: 12 becomes 19 & ~7 = 16, and 16 stays 16.
constexpr uint32_t Align8(uint32_t n) { return (n + 7) & ~7u; }

std::string Text(const char* s) { return s != nullptr ? s : ""; }

// Returns a reference, so the empty name has to be a static that outlives the call.
const std::string& PluginName(const RecordReading& reading) {
  static const std::string kNone;
  return reading.plugin != nullptr ? reading.plugin->name : kNone;
}

// A method table in the form the plug-in was told to use: hosts below 5.9 read the
// older 12-byte records, which carry no flags.
std::vector<MethodInfo> ReadMethods(const RecordReading& reading, const void* table, uint32_t count) {
  std::vector<MethodInfo> methods;
  if (table == nullptr) return methods;
  // The form decides the record size and so the step from one record to the next; with the wrong
  // one, the second record would already be read from the wrong place. In the older form `flags`
  // keeps its default.
  const bool oldForm = reading.versionAnswered < 5.9;
  const auto* bytes = static_cast<const char*>(table);
  for (uint32_t i = 0; i < count; ++i) {
    MethodInfo method;
    if (oldForm) {
      const auto& record = reinterpret_cast<const REALmethodDefinitionOld*>(bytes)[i];
      method.function = record.function;
      method.setter = record.setter;
      method.declaration = ParseDeclaration(Text(record.declaration));
    } else {
      const auto& record = reinterpret_cast<const REALmethodDefinition*>(bytes)[i];
      method.function = record.function;
      method.setter = record.setter;
      method.flags = record.flags;
      method.declaration = ParseDeclaration(Text(record.declaration));
    }
    method.plugin = PluginName(reading);
    methods.push_back(std::move(method));
  }
  return methods;
}

void ReadProperties(ClassInfo& cls, const REALproperty* properties, uint32_t count) {
  // A null table counts as empty whatever its count says, and so does a null list of enum names
  // below.
  for (uint32_t i = 0; i < count && properties != nullptr; ++i) {
    const REALproperty& p = properties[i];
    PropertyInfo property;
    property.group = Text(p.group);
    property.name = Text(p.name);
    property.type = ParseType(Text(p.type));
    property.flags = p.flags;
    property.getter = p.getter;
    property.setter = p.setter;
    property.param = p.param;
    for (uint32_t n = 0; n < p.enumCount && p.enumNames != nullptr; ++n)
      property.enumNames.push_back(Text(p.enumNames[n]));
    cls.properties.push_back(std::move(property));
  }
}

// The events take host words from `firstEventId` on.
void ReadEvents(ClassInfo& cls, const REALevent* events, uint32_t count, uint32_t firstEventId) {
  for (uint32_t i = 0; i < count && events != nullptr; ++i) {
    // Ids follow the order of the table: with a first id of 10, the third event gets 12.
    cls.events.push_back({ParseDeclaration(Text(events[i].declaration)), firstEventId + i});
  }
}

// Properties, methods and events.
void ReadMembers(const RecordReading& reading, ClassInfo& cls, const REALclassDefinition& record,
                 uint32_t firstEventId) {
  ReadProperties(cls, record.properties, record.propertyCount);
  cls.methods = ReadMethods(reading, record.methods, record.methodCount);
  ReadEvents(cls, record.events, record.eventCount, firstEventId);
}

// The class's data follows everything its super class has. With a super size of 64 and 10 bytes of
// data, the offset is 64 and the size 74 rounded up to 80, where a further derived class would
// start. `cls.super` must be set.
void PlaceData(ClassInfo& cls) {
  const uint32_t start = cls.super->objectSize;
  cls.dataOffset = start;
  cls.objectSize = Align8(start + cls.dataSize);
  // A class takes over its super class's kind, so one derived from Picture is treated as a picture
  // by the code that checks `builtIn`.
  if (cls.builtIn == BuiltIn::None) cls.builtIn = cls.super->builtIn;
}

// Room for one more registration, made before anything is kept so that keeping it
// cannot fail half-way.
void ReserveRegistration(const RecordReading& reading) {
  if (reading.plugin != nullptr) reading.plugin->registrations.reserve(reading.plugin->registrations.size() + 1);
}

// May be noexcept only because `ReserveRegistration` has made the room; without that call, a
// failed allocation here would end the process.
void KeepRegistration(const RecordReading& reading, Registration registration) noexcept {
  if (reading.plugin != nullptr) reading.plugin->registrations.push_back(std::move(registration));
}

// Places the class's data, keeps it, and writes back what the host fills into its record:
// the data offset and each event's host word.
void KeepClass(RecordReading& reading, ClassInfo cls, Registration::Kind kind, uint32_t& dataOffset,
               REALevent* events) {
  PlaceData(cls);
  ReserveRegistration(reading);

  ClassInfo& stored = reading.registry.addClass(std::move(cls));
  // Set only now, because the class gets its lasting address when it is stored.
  for (PropertyInfo& p : stored.properties) p.owner = &stored;
  dataOffset = stored.dataOffset;
  // Writes into the deliverable's own records. A null `events` is never touched, as no events were
  // read from it and the loop does not run.
  for (uint32_t i = 0; i < stored.events.size(); ++i) events[i].hostWord = stored.events[i].id;
  // Moved on only after the class is stored, so a record that failed uses up no ids.
  reading.nextEventId += static_cast<uint32_t>(stored.events.size());
  KeepRegistration(reading, {kind, &stored, {}});
}

}  // namespace

void ReadClassRecord(RecordReading& reading, REALclassDefinition& record) {
  ClassInfo cls;
  cls.name = Text(record.name);
  cls.plugin = PluginName(reading);
  // Only a null name stands for Object; an empty one is looked up as it is.
  const char* superName = record.superName != nullptr ? record.superName : "Object";
  cls.super = reading.registry.findClass(superName);
  if (cls.super == nullptr) throw HostError(cls.name + ": unknown super class " + superName);
  cls.dataSize = record.dataSize;
  cls.constructor = record.constructor;
  cls.destructor = record.destructor;
  cls.flags = record.flags;
  ReadMembers(reading, cls, record, reading.nextEventId);
  KeepClass(reading, std::move(cls), Registration::Kind::Class, record.dataOffset, record.events);
}

void ReadExtensionRecord(RecordReading& reading, const REALclassDefinition& record) {
  ClassInfo* target = reading.registry.findClass(Text(record.name));
  // Only the host's own classes can be extended, not one a deliverable registered.
  if (target == nullptr || !target->hostClass) throw HostError("extension of unknown host class " + Text(record.name));
  Registration registration{Registration::Kind::Extension, target,
                            ReadMethods(reading, record.methods, record.methodCount)};
  // The longer list is built on the side and swapped in below, because the swap cannot fail while
  // the copying can. The registration keeps its own copy of the methods.
  std::vector<MethodInfo> extended = target->extensions;
  extended.insert(extended.end(), registration.methods.begin(), registration.methods.end());
  ReserveRegistration(reading);

  target->extensions.swap(extended);
  KeepRegistration(reading, std::move(registration));
}

void ReadMethodRecord(RecordReading& reading, const REALmethodDefinition& record) {
  // A global method's record is handed over in the full form whatever the version.
  RecordReading fullForm = reading;
  // Changed on a copy, so later tables of this deliverable are still read in the form it was told
  // to use.
  fullForm.versionAnswered = 5.9;
  Registration registration{Registration::Kind::Global, nullptr, ReadMethods(fullForm, &record, 1)};
  std::vector<MethodInfo>& globals = reading.registry.globals();
  globals.reserve(globals.size() + 1);
  ReserveRegistration(reading);

  // `front` is there because one record was read from a non-null address. It is copied, not moved,
  // since the registration still needs it.
  globals.push_back(registration.methods.front());
  KeepRegistration(reading, std::move(registration));
}

// A control is a class derived from the host's RectControl, made and freed through the
// first two positions of its behaviour table; its one method table is always in the
// older 12-byte form.
void ReadControlRecord(RecordReading& reading, REALcontrol& record) {
  ClassInfo cls;
  cls.name = Text(record.name);
  cls.plugin = PluginName(reading);
  cls.super = reading.registry.findClass("RectControl");
  if (cls.super == nullptr) throw HostError(cls.name + ": the host has no RectControl");
  cls.dataSize = record.dataSize;
  const auto* behaviour = static_cast<void* const*>(record.behaviour);
  cls.constructor = behaviour != nullptr ? behaviour[0] : nullptr;
  cls.destructor = behaviour != nullptr ? behaviour[1] : nullptr;
  cls.flags = record.flags;
  // Keeps a pointer to the deliverable's record, which must therefore outlive the class.
  cls.control = &record;
  RecordReading oldForm = reading;
  // Any version below 5.9 selects the older form. Only the methods are read through this copy; ids
  // and storing go through `reading`.
  oldForm.versionAnswered = 0.0;
  ReadProperties(cls, record.properties, record.propertyCount);
  cls.methods = ReadMethods(oldForm, record.methods, record.methodCount);
  ReadEvents(cls, record.events, record.eventCount, reading.nextEventId);
  KeepClass(reading, std::move(cls), Registration::Kind::Control, record.dataOffset, record.events);
}

}  // namespace rbhost
