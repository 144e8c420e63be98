// The host's own classes (named in the registry's list of host classes) may keep fields
// of their own in the object header (from kBuiltInFieldsOffset); a kind's row says how
// they are set up for a new object and released when it is freed.
#pragma once

#include "state.h"

namespace rbhost {

struct BuiltInClass {
  BuiltIn kind;
  void (*initialize)(HostState&, REALobject);    // before the plug-in constructors run
  void (*release)(HostState&, REALobject);       // after the plug-in destructors ran
};

// The row of a built-in kind, or null for a kind without fields of its own.
const BuiltInClass* FindBuiltInClass(BuiltIn kind);

}  // namespace rbhost
