#include "components/components.h"

#include <cstring>
#include <vector>

#include "seam_parts.h"

#include "components/component_table.h"
#include "library.h"
#include "memory.h"
#include "objects.h"

namespace qtimpl {

namespace {

struct Registry {
  std::vector<ComponentEntry> entries;
  std::vector<Component> references;  // in the order of the entries
  ObjectTable<ComponentObject> instances;

  Registry() {
    entries = AllComponents();
    for (size_t i = 0; i < entries.size(); ++i) references.push_back(reinterpret_cast<Component>(NewReference()));
  }
};

Registry& registry() { return processWide<Registry>(); }

size_t IndexOf(Component component) {
  const Registry& all = registry();
  for (size_t i = 0; i < all.references.size(); ++i) {
    if (all.references[i] == component) return i;
  }
  Fail(invalidComponentID);
}

bool Matches(const ComponentDescription& entry, const ComponentDescription& wanted) {
  return (wanted.componentType == 0 || wanted.componentType == entry.componentType) &&
         (wanted.componentSubType == 0 || wanted.componentSubType == entry.componentSubType) &&
         (wanted.componentManufacturer == 0 || wanted.componentManufacturer == entry.componentManufacturer) &&
         (entry.componentFlags & wanted.componentFlagsMask) == (wanted.componentFlags & wanted.componentFlagsMask);
}

void PutPascal(Handle handle, const char* text) {
  if (handle == nullptr) return;
  std::string bytes(1, static_cast<char>(std::strlen(text)));
  bytes += text;
  SetHandleBytes(handle, bytes);
}

}  // namespace

Component FindComponent(OSType type, OSType subtype) {
  ComponentDescription wanted{type, subtype, 0, 0, 0};
  return FindNextComponent(nullptr, &wanted);
}

const ComponentEntry& EntryOf(Component component) { return registry().entries[IndexOf(component)]; }

ComponentInstance OpenInstance(Component component) {
  const ComponentEntry& entry = EntryOf(component);
  Check(entry.open != nullptr, cantOpenHandler);
  std::unique_ptr<ComponentObject> object = entry.open(entry);
  ComponentObject& opened = *object;
  opened.reference = registry().instances.add<ComponentInstance>(std::move(object));
  return opened.reference;
}

ComponentObject& InstanceOf(ComponentInstance instance) {
  ComponentObject* object = registry().instances.find(instance);
  if (object == nullptr) Fail(badComponentInstance);
  return *object;
}

void ReleaseInstance(ComponentInstance instance) noexcept { registry().instances.remove(instance); }

OSType InstanceType(ComponentInstance instance) {
  ComponentObject* object = registry().instances.find(instance);
  return object != nullptr ? object->type() : 0;
}

// After `after` (from the first when null), the next component that matches.
Component FindNextComponent(Component after, ComponentDescription* looking) {
  Check(looking != nullptr, paramErr);
  const Registry& all = registry();
  size_t next = after == nullptr ? 0 : IndexOf(after) + 1;
  for (; next < all.entries.size(); ++next) {
    if (Matches(all.entries[next].description, *looking)) return all.references[next];
  }
  return nullptr;
}

long CountComponents(ComponentDescription* looking) {
  Check(looking != nullptr, paramErr);
  long count = 0;
  for (const ComponentEntry& entry : registry().entries) count += Matches(entry.description, *looking) ? 1 : 0;
  return count;
}

OSErr GetComponentInfo(Component component, ComponentDescription* description, Handle name, Handle info, Handle) {
  const ComponentEntry& entry = EntryOf(component);
  if (description != nullptr) *description = entry.description;
  PutPascal(name, entry.name);
  PutPascal(info, entry.info);
  return noErr;
}

ComponentInstance OpenComponent(Component component) { return OpenInstance(component); }

OSErr CloseComponent(ComponentInstance instance) {
  Check(registry().instances.remove(instance) != nullptr, badComponentInstance);
  return noErr;
}

}  // namespace qtimpl

namespace qtseam {

size_t liveComponentInstances() { return qtimpl::registry().instances.size(); }

size_t liveDataHandlers() {
  size_t count = 0;
  auto& instances = qtimpl::registry().instances;
  for (ComponentInstance instance : instances.references<ComponentInstance>()) {
    count += instances.find(instance)->type() == FOUR_CHAR_CODE("dhlr") ? 1 : 0;
  }
  return count;
}

}  // namespace qtseam
