// Window: the system window behind it, and closing it.
#include "native_members.h"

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

const NativeMember kMembers[] = {
    {"Handle", 0, Handle, nullptr},
    {"Close", 0, Close, nullptr},
};

}  // namespace

const NativeClass kWindowClass{rbhost::BuiltIn::Window, kMembers, std::size(kMembers), nullptr, 0};

}  // namespace rbscript
