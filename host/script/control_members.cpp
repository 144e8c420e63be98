// Controls: where a control is on its window, whether it is enabled and visible, drawing
// it again or into a graphics, and closing it. A control is put on a window with the
// window's AddControl.
#include "native_members.h"
#include "script_error.h"

namespace rbscript {

using rbhost::ControlBounds;
using rbhost::Host;
using rbhost::ObjectRef;
using rbhost::Value;

namespace {

template <int32_t ControlBounds::*Side>
Value GetSide(Host& host, const ObjectRef& self, const NativeArgs&) {
  return Value(host.controlBounds(self).*Side);
}

template <int32_t ControlBounds::*Side>
void SetSide(Host& host, const ObjectRef& self, const NativeArgs&, const Value& value) {
  ControlBounds bounds = host.controlBounds(self);
  bounds.*Side = IntegerArgument(value, "a control's bounds");
  host.setControlBounds(self, bounds);
}

Value Enabled(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.controlEnabled(self)); }
void SetEnabled(Host& host, const ObjectRef& self, const NativeArgs&, const Value& value) {
  host.setControlEnabled(self, BooleanArgument(value, "Enabled"));
}

Value Visible(Host& host, const ObjectRef& self, const NativeArgs&) { return Value(host.controlVisible(self)); }
void SetVisible(Host& host, const ObjectRef& self, const NativeArgs&, const Value& value) {
  host.setControlVisible(self, BooleanArgument(value, "Visible"));
}

Value Refresh(Host& host, const ObjectRef& self, const NativeArgs&) {
  host.redrawControl(self);
  return Value();
}

// c.DrawInto(g): the control as it looks, drawn at its place in the graphics.
Value DrawInto(Host& host, const ObjectRef& self, const NativeArgs& args) {
  const ObjectRef graphics = args[0].kind() == Value::Kind::Object ? args[0].object() : ObjectRef();
  if (!graphics || !host.isA(graphics, "Graphics")) {
    throw ScriptError("DrawInto needs a Graphics, got " + args[0].describe());
  }
  host.drawControlInto(self, graphics);
  return Value();
}

Value Close(Host& host, const ObjectRef& self, const NativeArgs&) {
  host.closeControl(self);
  return Value();
}

const NativeMember kMembers[] = {
    {"Left", 0, GetSide<&ControlBounds::left>, SetSide<&ControlBounds::left>},
    {"Top", 0, GetSide<&ControlBounds::top>, SetSide<&ControlBounds::top>},
    {"Width", 0, GetSide<&ControlBounds::width>, SetSide<&ControlBounds::width>},
    {"Height", 0, GetSide<&ControlBounds::height>, SetSide<&ControlBounds::height>},
    {"Enabled", 0, Enabled, SetEnabled},
    {"Visible", 0, Visible, SetVisible},
    {"Refresh", 0, Refresh, nullptr},
    {"DrawInto", 1, DrawInto, nullptr},
    {"Close", 0, Close, nullptr},
};

}  // namespace

const NativeClass kControlClass{rbhost::BuiltIn::Control, kMembers, std::size(kMembers), nullptr, 0};

}  // namespace rbscript
