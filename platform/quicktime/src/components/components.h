// The component registry: the components the library offers (media handlers, data
// handlers, importers) found by description, and the instances opened on them.
#pragma once

#include <qt/types.h>

#include <memory>

#include "library.h"
#include <string>

namespace qtimpl {

class ComponentObject {
 public:
  explicit ComponentObject(OSType type) : type_(type) {}
  virtual ~ComponentObject() = default;
  OSType type() const { return type_; }
  ComponentInstance reference = nullptr;

 private:
  OSType type_;
};

struct ComponentEntry {
  ComponentDescription description;
  const char* name;
  const char* info;
  std::unique_ptr<ComponentObject> (*open)(const ComponentEntry& entry);  // null: no instances
};

// The first component of that type and subtype (0: any subtype), or null.
Component FindComponent(OSType type, OSType subtype);
const ComponentEntry& EntryOf(Component component);  // fails with invalidComponentID

// A new instance, registered; fails with cantOpenHandler for a component without instances.
ComponentInstance OpenInstance(Component component);
ComponentObject& InstanceOf(ComponentInstance instance);  // fails with badComponentInstance
// An instance the library opened for itself goes; nothing happens for one already closed.
void ReleaseInstance(ComponentInstance instance) noexcept;

template <typename Object>
Object& InstanceAs(ComponentInstance instance, OSType type) {
  ComponentObject& object = InstanceOf(instance);
  if (object.type() != type) Fail(badComponentInstance);
  return static_cast<Object&>(object);
}

}  // namespace qtimpl
