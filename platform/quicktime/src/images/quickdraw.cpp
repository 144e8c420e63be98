// QuickDraw's current port and device: the screen's unless a program set others. Later
// graphics worlds are ports too.
#include "library.h"
#include "objects.h"
#include "resets.h"

namespace qtimpl {

namespace {

struct Ports {
  const CGrafPtr screen = reinterpret_cast<CGrafPtr>(NewReference());
  const GDHandle mainDevice = reinterpret_cast<GDHandle>(NewReference());
  CGrafPtr current = screen;
  GDHandle device = mainDevice;
};

Ports& ports() { return processWide<Ports>(); }

const ResetHook resetPorts([] {
  ports().current = ports().screen;
  ports().device = ports().mainDevice;
});

}  // namespace

void GetGWorld(CGrafPtr* port, GDHandle* device) {
  if (port != nullptr) *port = ports().current;
  if (device != nullptr) *device = ports().device;
}

// Only ports and devices the library knows become current.
void SetGWorld(CGrafPtr port, GDHandle device) {
  Check(port == ports().screen, paramErr);
  ports().current = port;
  ports().device = device != nullptr ? device : ports().mainDevice;
}

}  // namespace qtimpl
