#include <algorithm>

#include "state.h"

namespace rbhost {

bool ClassInfo::derivesFrom(std::string_view className) const {
  if (EqualsIgnoringCase(className, "object")) return true;
  for (const ClassInfo* c = this; c != nullptr; c = c->super) {
    if (EqualsIgnoringCase(c->name, className)) return true;
  }
  return false;
}

ClassInfo& Registry::addClass(ClassInfo info) {
  classes_.push_back(std::move(info));
  return classes_.back();
}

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
  for (const ClassInfo* c = &cls; c != nullptr; c = c->super) {
    for (const Member& member : members(*c)) {
      if (EqualsIgnoringCase(nameOf(member), name)) return &member;
    }
  }
  return nullptr;
}
}  // namespace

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

PluginInfo& Registry::plugin(const std::string& name) {
  plugins_.push_back(std::make_unique<PluginInfo>());
  plugins_.back()->name = name;
  return *plugins_.back();
}

namespace {

constexpr uint32_t Align8(uint32_t n) { return (n + 7) & ~7u; }

std::string Text(const char* s) { return s != nullptr ? s : ""; }

// Hosts below 5.9 read method records in the older 12-byte form, as every host reads a
// control's.
enum class MethodForm { ByVersion, Old };

std::vector<MethodInfo> ReadMethods(const HostState& host, const void* table, uint32_t count,
                                    MethodForm form = MethodForm::ByVersion) {
  std::vector<MethodInfo> methods;
  if (table == nullptr) return methods;
  const bool oldForm = form == MethodForm::Old || host.version < 5.9;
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
    method.plugin = host.registering != nullptr ? host.registering->name : "";
    methods.push_back(std::move(method));
  }
  return methods;
}

const std::string& PluginName(const HostState& host) {
  static const std::string kNone;
  return host.registering != nullptr ? host.registering->name : kNone;
}

void ReadProperties(ClassInfo& cls, const REALproperty* properties, uint32_t count) {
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
    for (uint32_t n = 0; n < p.enumCount && p.enumNames != nullptr; ++n) property.enumNames.push_back(Text(p.enumNames[n]));
    cls.properties.push_back(std::move(property));
  }
}

void ReadEvents(HostState& host, ClassInfo& cls, REALevent* events, uint32_t count) {
  for (uint32_t i = 0; i < count && events != nullptr; ++i) {
    REALevent& e = events[i];
    e.hostWord = host.nextEventId++;
    cls.events.push_back({ParseDeclaration(Text(e.declaration)), e.hostWord});
  }
}

void ReadMembers(HostState& host, ClassInfo& cls, const REALclassDefinition& record) {
  ReadProperties(cls, record.properties, record.propertyCount);
  cls.methods = ReadMethods(host, record.methods, record.methodCount);
  ReadEvents(host, cls, record.events, record.eventCount);
}

// Properties point at their class once the class has its final place.
void LinkProperties(ClassInfo& cls) {
  for (PropertyInfo& p : cls.properties) p.owner = &cls;
}

void PlaceData(ClassInfo& cls) {
  uint32_t start = cls.super != nullptr ? cls.super->objectSize : kObjectHeaderSize;
  cls.dataOffset = start;
  cls.objectSize = Align8(start + cls.dataSize);
  if (cls.super != nullptr && cls.builtIn == BuiltIn::None) cls.builtIn = cls.super->builtIn;
}

}  // namespace

void RegisterClassRecord(HostState& host, REALclassDefinition* definition) {
  if (definition == nullptr) return;
  host.methodsByName.clear();
  try {
    ClassInfo cls;
    cls.name = Text(definition->name);
    cls.plugin = PluginName(host);
    const char* superName = definition->superName != nullptr ? definition->superName : "Object";
    cls.super = host.registry.findClass(superName);
    if (cls.super == nullptr) return host.fault(cls.name + ": unknown super class " + superName);
    cls.dataSize = definition->dataSize;
    cls.constructor = definition->constructor;
    cls.destructor = definition->destructor;
    cls.flags = definition->flags;
    ReadMembers(host, cls, *definition);
    PlaceData(cls);
    definition->dataOffset = cls.dataOffset;
    ClassInfo& stored = host.registry.addClass(std::move(cls));
    LinkProperties(stored);
    if (host.registering != nullptr) host.registering->registrations.push_back({Registration::Kind::Class, &stored, {}});
  } catch (const HostError& e) {
    host.fault(e.what());
  }
}

void RegisterExtensionRecord(HostState& host, REALclassDefinition* definition) {
  if (definition == nullptr) return;
  host.methodsByName.clear();
  try {
    ClassInfo* target = host.registry.findClass(Text(definition->name));
    if (target == nullptr || !target->hostClass) {
      return host.fault("extension of unknown host class " + Text(definition->name));
    }
    std::vector<MethodInfo> methods = ReadMethods(host, definition->methods, definition->methodCount);
    target->extensions.insert(target->extensions.end(), methods.begin(), methods.end());
    if (host.registering != nullptr) {
      host.registering->registrations.push_back({Registration::Kind::Extension, target, std::move(methods)});
    }
  } catch (const HostError& e) {
    host.fault(e.what());
  }
}

void RegisterMethodRecord(HostState& host, REALmethodDefinition* definition) {
  if (definition == nullptr) return;
  try {
    std::vector<MethodInfo> methods = ReadMethods(host, definition, 1);
    methods[0].flags = definition->flags;  // a global record is always the full form
    host.registry.globals().push_back(methods[0]);
    if (host.registering != nullptr) {
      host.registering->registrations.push_back({Registration::Kind::Global, nullptr, methods});
    }
  } catch (const HostError& e) {
    host.fault(e.what());
  }
}

// A control is a class derived from the host's RectControl, made and freed through the
// first two positions of its behaviour table.
void RegisterControlRecord(HostState& host, REALcontrol* definition) {
  if (definition == nullptr) return;
  host.methodsByName.clear();
  try {
    ClassInfo cls;
    cls.name = Text(definition->name);
    cls.plugin = PluginName(host);
    cls.super = host.registry.findClass("RectControl");
    cls.dataSize = definition->dataSize;
    const auto* behaviour = static_cast<void* const*>(definition->behaviour);
    cls.constructor = behaviour != nullptr ? behaviour[0] : nullptr;
    cls.destructor = behaviour != nullptr ? behaviour[1] : nullptr;
    cls.flags = definition->flags;
    cls.control = definition;
    ReadProperties(cls, definition->properties, definition->propertyCount);
    cls.methods = ReadMethods(host, definition->methods, definition->methodCount, MethodForm::Old);
    ReadEvents(host, cls, definition->events, definition->eventCount);
    PlaceData(cls);
    definition->dataOffset = cls.dataOffset;
    ClassInfo& stored = host.registry.addClass(std::move(cls));
    LinkProperties(stored);
    if (host.registering != nullptr) {
      host.registering->registrations.push_back({Registration::Kind::Control, &stored, {}});
    }
  } catch (const HostError& e) {
    host.fault(e.what());
  }
}

}  // namespace rbhost
