// Window: the system window behind it, closing it, and putting controls on it.
#include "native_members.h"
#include "script_error.h"

namespace rbscript {

using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

namespace {

// The system window handle, -1 once the window is closed (or when none could be made).
Value Handle(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.windowHandle(self)); }

Value Close(Host& host, const ObjectRef& self, const NativeArgs&) {
  host.closeWindow(self);
  return Value();
}

// w.AddControl(c, left, top, width, height): the control opens on the window and is drawn.
// Its event handlers are added before, as the control takes them when it opens.
Value AddControl(Host& host, const ObjectRef& self, const NativeArgs& args) {
  const ObjectRef control = args[0].kind() == Value::Kind::Object ? args[0].object() : ObjectRef();
  if (!control || !host.isA(control, "RectControl")) {
    throw ScriptError("AddControl needs a control, got " + args[0].describe());
  }
  try {
    host.placeControl(control, self, IntegerArgument(args[1], "AddControl"), IntegerArgument(args[2], "AddControl"),
                      IntegerArgument(args[3], "AddControl"), IntegerArgument(args[4], "AddControl"));
  } catch (const rbhost::HostError& e) {
    throw ScriptError(std::string("AddControl: ") + e.what());
  }
  return Value();
}

const NativeMember kMembers[] = {
    {"Handle", 0, Handle, nullptr},
    {"Close", 0, Close, nullptr},
    {"AddControl", 5, AddControl, nullptr},
};

}  // namespace

const NativeClass kWindowClass{rbhost::BuiltIn::Window, kMembers, std::size(kMembers), nullptr, 0};

}  // namespace rbscript
