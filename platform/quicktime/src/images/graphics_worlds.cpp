// Offscreen graphics worlds: a port with pixels of its own (16, 24 or 32 bits deep, rows
// aligned to 16 bytes, zero at first), its own device and a pixel map in a handle, as
// NewGWorld makes them, and a Windows device context over them once one is asked for; and
// the bounds of ports.
#include <windows.h>

#include <cstring>
#include <map>

#include "seam_parts.h"

#include "images/movie_drawing.h"
#include "images/port_device_contexts.h"
#include "images/ports.h"
#include "images/regions.h"
#include "library.h"
#include "memory.h"
#include "objects.h"

namespace qtimpl {

namespace {

// The most pixels a graphics world holds: 8192 × 8192, 256 MB at 32 bits.
constexpr int64_t kMostPixels = int64_t(1) << 26;
constexpr short kRGBDirect = 16;
constexpr short kPixMapVersion = 4;  // its base address is 32-bit clean
constexpr short kPixMapFlag = static_cast<short>(0x8000);

struct DepthFormat {
  short depth;
  PixelLayout layout;
  OSType pixelFormat;
  short componentSize;
};

const DepthFormat kDepths[] = {
    {16, PixelLayout::XRGB1555BE, k16BE555PixelFormat, 5},
    {24, PixelLayout::RGB24, k24RGBPixelFormat, 8},
    {32, PixelLayout::ARGB32, k32ARGBPixelFormat, 8},
};

struct GraphicsWorld {
  GWorldPtr port = nullptr;
  GDHandle device = reinterpret_cast<GDHandle>(NewReference());
  Rect bounds{};
  DepthFormat format{};
  long rowBytes = 0;
  std::unique_ptr<uint8_t[]> pixels;
  OwnedHandle pixMap;
  std::unique_ptr<PortDeviceContext> deviceContext;  // made by the first GetPortHDC

  GraphicsWorldView view() const {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    return {bounds, {format.layout, width, height, pixels.get(), rowBytes}, device};
  }
};

struct Worlds {
  ObjectTable<GraphicsWorld> byPort;
  std::map<Handle, GraphicsWorld*> byPixMap;
};

Worlds& worlds() { return processWide<Worlds>(); }

// The world's pixels with what was drawn through its device context.
GraphicsWorldView CurrentView(GraphicsWorld& world) {
  GraphicsWorldView view = world.view();
  if (world.deviceContext != nullptr) world.deviceContext->takeDrawing(view.pixels);
  return view;
}

GraphicsWorld& WorldOfPixMap(PixMapHandle pixMap) {
  const auto found = worlds().byPixMap.find(reinterpret_cast<Handle>(pixMap));
  Check(found != worlds().byPixMap.end(), paramErr);
  CurrentView(*found->second);
  return *found->second;
}

PixMap PixMapOf(const GraphicsWorld& world) {
  PixMap map{};
  map.baseAddr = reinterpret_cast<Ptr>(world.pixels.get());
  map.rowBytes = static_cast<short>((world.rowBytes & 0x3FFF) | kPixMapFlag);
  map.bounds = world.bounds;
  map.pmVersion = kPixMapVersion;
  map.hRes = 72 << 16;
  map.vRes = 72 << 16;
  map.pixelType = kRGBDirect;
  map.pixelSize = world.format.depth;
  map.cmpCount = 3;
  map.cmpSize = world.format.componentSize;
  map.pixelFormat = world.format.pixelFormat;
  return map;
}

}  // namespace

bool GraphicsWorldOfPort(CGrafPtr port, GraphicsWorldView& view) {
  GraphicsWorld* world = worlds().byPort.find(port);
  if (world == nullptr) return false;
  view = CurrentView(*world);
  return true;
}

bool GraphicsWorldOfPixMap(PixMapHandle pixMap, GraphicsWorldView& view) {
  const auto found = worlds().byPixMap.find(reinterpret_cast<Handle>(pixMap));
  if (found == worlds().byPixMap.end()) return false;
  view = CurrentView(*found->second);
  return true;
}

// Depth 0 is the deepest there is. The colour table, device and flags do not change what
// a direct-colour world is here.
QDErr NewGWorld(GWorldPtr* offscreen, short depth, const Rect* bounds, CTabHandle, GDHandle, GWorldFlags) {
  Check(offscreen != nullptr && bounds != nullptr, paramErr);
  *offscreen = nullptr;
  const int width = bounds->right - bounds->left;
  const int height = bounds->bottom - bounds->top;
  Check(width > 0 && height > 0, paramErr);
  const short wanted = depth == 0 ? 32 : depth;
  const DepthFormat* format = nullptr;
  for (const DepthFormat& known : kDepths) {
    if (known.depth == wanted) format = &known;
  }
  Check(format != nullptr, cDepthErr);
  Check(int64_t{width} * height <= kMostPixels, memFullErr);
  auto world = std::make_unique<GraphicsWorld>();
  world->bounds = *bounds;
  world->format = *format;
  world->rowBytes = (width * BytesPerPixel(format->layout) + 15) / 16 * 16;
  world->pixels.reset(new uint8_t[static_cast<size_t>(world->rowBytes) * height]());
  const PixMap map = PixMapOf(*world);
  world->pixMap.reset(NewHandleWith(&map, sizeof map));
  GraphicsWorld& made = *world;
  Worlds& all = worlds();
  made.port = all.byPort.add<GWorldPtr>(std::move(world));
  try {
    all.byPixMap[made.pixMap.get()] = &made;
  } catch (...) {
    all.byPort.remove(made.port);
    throw;
  }
  *offscreen = made.port;
  return noErr;
}

// Movies drawing into it draw into the screen's port from then on; where it was the
// current port, the screen's is current instead.
void DisposeGWorld(GWorldPtr offscreen) {
  Worlds& all = worlds();
  std::unique_ptr<GraphicsWorld> world = all.byPort.remove(offscreen);
  Check(world != nullptr, paramErr);
  all.byPixMap.erase(world->pixMap.get());
  ForgetMoviePort(offscreen);
  ForgetCurrentPort(offscreen);
  ForgetPortColors(offscreen);
}

PixMapHandle GetGWorldPixMap(GWorldPtr offscreen) {
  const GraphicsWorld* world = worlds().byPort.find(offscreen);
  Check(world != nullptr, paramErr);
  return reinterpret_cast<PixMapHandle>(world->pixMap.get());
}

// The pixels are never purged.
Boolean LockPixels(PixMapHandle pixMap) {
  WorldOfPixMap(pixMap);
  return 1;
}

void UnlockPixels(PixMapHandle pixMap) { WorldOfPixMap(pixMap); }

Ptr GetPixBaseAddr(PixMapHandle pixMap) { return reinterpret_cast<Ptr>(WorldOfPixMap(pixMap).pixels.get()); }

long GetPixRowBytes(PixMapHandle pixMap) { return WorldOfPixMap(pixMap).rowBytes; }

// The screen's port holds no pixels here: it has no device context to draw into.
void* GetPortHDC(GrafPtr port) {
  GraphicsWorld* world = worlds().byPort.find(port);
  Check(world != nullptr, paramErr);
  const GraphicsWorldView view = CurrentView(*world);
  if (world->deviceContext == nullptr) world->deviceContext = PortDeviceContext::Make(world->bounds);
  Check(world->deviceContext != nullptr, memFullErr);
  return world->deviceContext->show(view.pixels);
}

// The screen's port spans the main display in its current mode.
Rect* GetPortBounds(CGrafPtr port, Rect* bounds) {
  Check(bounds != nullptr, paramErr);
  if (const GraphicsWorld* world = worlds().byPort.find(port)) {
    *bounds = world->bounds;
    return bounds;
  }
  Check(port == ScreenPort(), paramErr);
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  Check(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) != FALSE, paramErr);
  *bounds = Rect{0, 0, static_cast<short>(mode.dmPelsHeight), static_cast<short>(mode.dmPelsWidth)};
  return bounds;
}

}  // namespace qtimpl

namespace qtseam {

std::size_t liveGraphicsWorlds() { return qtimpl::worlds().byPort.size(); }

}  // namespace qtseam
