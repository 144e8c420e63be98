// QuickDraw's current port and device: the screen's unless a program set others, a
// graphics world's port with its own device.
#include "images/ports.h"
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

CGrafPtr ScreenPort() { return ports().screen; }
GDHandle MainDevice() { return ports().mainDevice; }
CGrafPtr CurrentPort() { return ports().current; }
GDHandle CurrentDevice() { return ports().device; }

bool IsKnownPort(CGrafPtr port) {
  GraphicsWorldView world;
  return port == ports().screen || GraphicsWorldOfPort(port, world);
}

GDHandle DeviceForPort(CGrafPtr port, GDHandle given) {
  GraphicsWorldView world;
  if (GraphicsWorldOfPort(port, world)) return world.device;
  return given != nullptr ? given : ports().mainDevice;
}

void ForgetCurrentPort(CGrafPtr port) {
  if (ports().current != port) return;
  ports().current = ports().screen;
  ports().device = ports().mainDevice;
}

void GetGWorld(CGrafPtr* port, GDHandle* device) {
  if (port != nullptr) *port = ports().current;
  if (device != nullptr) *device = ports().device;
}

// Only ports the library knows become current; a graphics world brings its own device.
void SetGWorld(CGrafPtr port, GDHandle device) {
  Check(IsKnownPort(port), paramErr);
  ports().current = port;
  ports().device = DeviceForPort(port, device);
}

void GetPort(GrafPtr* port) {
  Check(port != nullptr, paramErr);
  *port = ports().current;
}

// The port alone: the current device stays.
void MacSetPort(GrafPtr port) {
  Check(IsKnownPort(port), paramErr);
  ports().current = port;
}

}  // namespace qtimpl
