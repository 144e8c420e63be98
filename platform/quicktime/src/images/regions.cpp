// QuickDraw regions and the filling of rectangles and regions in a graphics world with a
// pattern in the current port's foreground colour. A region here is its header (size and
// bounding box) followed by one byte a pixel of the box, 1 for the pixels inside it.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "images/ports.h"
#include "images/regions.h"
#include "library.h"
#include "memory.h"
#include "objects.h"

namespace qtimpl {

namespace {

constexpr size_t kHeader = sizeof(MacRegion);
constexpr short kPixMapFlag = static_cast<short>(0x8000);
constexpr RGBColor kBlack = {0, 0, 0};
constexpr RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};

std::map<CGrafPtr, RGBColor>& foregrounds() { return processWide<std::map<CGrafPtr, RGBColor>>(); }

RGBColor Foreground(CGrafPtr port) {
  const auto found = foregrounds().find(port);
  return found != foregrounds().end() ? found->second : kBlack;
}

int Width(const Rect& r) { return r.right - r.left; }
int Height(const Rect& r) { return r.bottom - r.top; }

std::string RegionBytes(const Rect& box, const std::string& inside) {
  std::string bytes(kHeader, '\0');
  MacRegion header{static_cast<unsigned short>(std::min<size_t>(kHeader + inside.size(), 0xFFFF)), box};
  std::memcpy(&bytes[0], &header, sizeof header);
  return bytes + inside;
}

// The region's box and its pixels, one byte each; an empty box for a region too short.
struct RegionView {
  Rect box{};
  const char* inside = nullptr;

  explicit RegionView(const HandleBytes& bytes) {
    if (static_cast<size_t>(bytes.size) < kHeader) return;
    MacRegion header;
    std::memcpy(&header, bytes.data, sizeof header);
    const int64_t pixels = int64_t{std::max(Width(header.rgnBBox), 0)} * std::max(Height(header.rgnBBox), 0);
    if (pixels == 0 || static_cast<size_t>(bytes.size) < kHeader + pixels) return;
    box = header.rgnBBox;
    inside = bytes.data + kHeader;
  }
  bool contains(int x, int y) const {
    if (inside == nullptr || x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
    return inside[(y - box.top) * Width(box) + (x - box.left)] != 0;
  }
};

void PutPixel(const PixelTarget& target, int x, int y, const RGBColor& color) {
  uint8_t* pixel = target.base + y * target.rowBytes + x * BytesPerPixel(target.layout);
  switch (target.layout) {
    case PixelLayout::ARGB32:
      pixel[0] = 0;
      pixel[1] = static_cast<uint8_t>(color.red >> 8);
      pixel[2] = static_cast<uint8_t>(color.green >> 8);
      pixel[3] = static_cast<uint8_t>(color.blue >> 8);
      break;
    case PixelLayout::BGRA32:
      pixel[0] = static_cast<uint8_t>(color.blue >> 8);
      pixel[1] = static_cast<uint8_t>(color.green >> 8);
      pixel[2] = static_cast<uint8_t>(color.red >> 8);
      pixel[3] = 0;
      break;
    case PixelLayout::RGB24:
      pixel[0] = static_cast<uint8_t>(color.red >> 8);
      pixel[1] = static_cast<uint8_t>(color.green >> 8);
      pixel[2] = static_cast<uint8_t>(color.blue >> 8);
      break;
    case PixelLayout::XRGB1555BE: {
      const unsigned value = (color.red >> 11) << 10 | (color.green >> 11) << 5 | color.blue >> 11;
      pixel[0] = static_cast<uint8_t>(value >> 8);
      pixel[1] = static_cast<uint8_t>(value);
      break;
    }
  }
}

// Every pixel of the current graphics world within `area` for which `inside` holds, in the
// foreground colour where the pattern's bit is 1 and white where it is 0. The screen's
// port holds no pixels here: nothing is drawn there.
template <typename Inside>
void Fill(const Rect& area, const Pattern& pattern, Inside inside) {
  GraphicsWorldView world;
  if (!GraphicsWorldOfPort(CurrentPort(), world)) return;
  const RGBColor foreground = Foreground(CurrentPort());
  const int left = std::max(area.left, world.bounds.left), right = std::min(area.right, world.bounds.right);
  const int top = std::max(area.top, world.bounds.top), bottom = std::min(area.bottom, world.bounds.bottom);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!inside(x, y)) continue;
      const bool set = (pattern.pat[y & 7] >> (7 - (x & 7)) & 1) != 0;
      PutPixel(world.pixels, x - world.bounds.left, y - world.bounds.top, set ? foreground : kWhite);
    }
  }
}

}  // namespace

void ForgetPortColors(CGrafPtr port) { foregrounds().erase(port); }

bool IsRegion(Handle handle) { return IsLiveHandle(handle) && static_cast<size_t>(BytesOf(handle).size) >= kHeader; }

RgnHandle NewRgn() { return reinterpret_cast<RgnHandle>(NewHandleWith(RegionBytes(Rect{}, ""))); }

void DisposeRgn(RgnHandle region) {
  Check(region != nullptr, nilHandleErr);
  DisposeHandle(reinterpret_cast<Handle>(region));
}

// A 1-bit map's black pixels; a pixel map of more bits a pixel is too deep.
OSErr BitMapToRegion(RgnHandle region, const BitMap* map) {
  Check(map != nullptr && IsRegion(reinterpret_cast<Handle>(region)), paramErr);
  if ((map->rowBytes & kPixMapFlag) != 0) {
    const auto* pixMap = reinterpret_cast<const PixMap*>(map);
    Check(pixMap->pixelSize == 1, pixmapTooDeepErr);
  }
  const long rowBytes = map->rowBytes & 0x3FFF;
  const Rect& bounds = map->bounds;
  const int width = std::max(Width(bounds), 0), height = std::max(Height(bounds), 0);
  Check(int64_t{width} <= rowBytes * 8 && (height == 0 || map->baseAddr != nullptr), paramErr);
  const auto black = [&](int x, int y) {
    const auto* row = reinterpret_cast<const uint8_t*>(map->baseAddr) + long{y} * rowBytes;
    return (row[x / 8] >> (7 - x % 8) & 1) != 0;
  };
  int left = width, right = 0, top = height, bottom = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!black(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (left >= right) {
    SetHandleBytes(reinterpret_cast<Handle>(region), RegionBytes(Rect{}, ""));
    return noErr;
  }
  std::string inside(static_cast<size_t>(right - left) * (bottom - top), '\0');
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) inside[(y - top) * (right - left) + (x - left)] = black(x, y) ? 1 : 0;
  const Rect box{static_cast<short>(bounds.top + top), static_cast<short>(bounds.left + left),
                 static_cast<short>(bounds.top + bottom), static_cast<short>(bounds.left + right)};
  SetHandleBytes(reinterpret_cast<Handle>(region), RegionBytes(box, inside));
  return noErr;
}

void RGBForeColor(const RGBColor* color) {
  Check(color != nullptr, paramErr);
  foregrounds()[CurrentPort()] = *color;
}

void MacFillRect(const Rect* rect, const Pattern* pattern) {
  Check(rect != nullptr && pattern != nullptr, paramErr);
  Fill(*rect, *pattern, [](int, int) { return true; });
}

void MacFillRgn(RgnHandle region, const Pattern* pattern) {
  Check(IsRegion(reinterpret_cast<Handle>(region)) && pattern != nullptr, paramErr);
  const RegionView view(BytesOf(reinterpret_cast<Handle>(region)));
  Fill(view.box, *pattern, [&](int x, int y) { return view.contains(x, y); });
}

}  // namespace qtimpl
