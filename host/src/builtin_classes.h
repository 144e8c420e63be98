// The host's own classes: those plug-ins extend, derive from or receive. Each may keep
// fields of its own in the object header (from kBuiltInFieldsOffset); the class's row
// says how they are set up for a new object and released when it is freed.
#pragma once

#include "state.h"

namespace rbhost {

struct BuiltInClass {
  const char* name;
  BuiltIn kind;
  const char* superName;                         // null: Object
  void (*initialize)(HostState&, REALobject);    // before the plug-in constructors run
  void (*release)(HostState&, REALobject);       // after the plug-in destructors ran
};

// The row of a built-in kind, or null for BuiltIn::None.
const BuiltInClass* FindBuiltInClass(BuiltIn kind);

}  // namespace rbhost
