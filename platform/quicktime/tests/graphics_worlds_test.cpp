// Offscreen graphics worlds, their pixels, and the current port.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "quicktime_test.h"
#ifndef _WIN32
#include <win32_test_graphics.h>
#endif

namespace {

using GraphicsWorldsTest = QuickTimeTest;

TEST_F(GraphicsWorldsTest, DepthsBoundsAndPixelMaps) {
  struct Case {
    short depth;
    QDErr result;
    short pixelSize;
    OSType pixelFormat;
  };
  const Case cases[] = {
      {0, noErr, 32, k32ARGBPixelFormat},  {32, noErr, 32, k32ARGBPixelFormat}, {24, noErr, 24, k24RGBPixelFormat},
      {16, noErr, 16, k16BE555PixelFormat}, {8, cDepthErr, 0, 0},               {1, cDepthErr, 0, 0},
      {40, cDepthErr, 0, 0},               {-32, cDepthErr, 0, 0},
  };
  const Rect bounds{-5, 10, 45, 73};  // 63 × 50, its origin away from (0, 0)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1);
    EXPECT_EQ(NewGWorld(&world, c.depth, &bounds, nullptr, nullptr, 0), c.result);
    if (c.result != noErr) {
      EXPECT_EQ(world, nullptr);
      continue;
    }
    ASSERT_NE(world, nullptr);
    PixMapHandle pixels = GetGWorldPixMap(world);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(LockPixels(pixels));
    const long rowBytes = GetPixRowBytes(pixels);
    EXPECT_GE(rowBytes, 63 * c.pixelSize / 8);
    EXPECT_EQ(rowBytes % 16, 0);
    Ptr base = GetPixBaseAddr(pixels);
    ASSERT_NE(base, nullptr);
    const size_t bytes = static_cast<size_t>(rowBytes) * 50;
    EXPECT_EQ(std::string(base, bytes), std::string(bytes, '\0')) << "its pixels start at zero";
    std::memset(base, 0x5A, bytes);  // and are the program's to write
    const PixMap& map = **pixels;
    EXPECT_EQ(map.baseAddr, base);
    EXPECT_EQ(map.rowBytes & 0x3FFF, rowBytes);
    EXPECT_NE(map.rowBytes & 0x8000, 0) << "a pixel map";
    EXPECT_EQ(std::memcmp(&map.bounds, &bounds, sizeof bounds), 0);
    EXPECT_EQ(map.pixelSize, c.pixelSize);
    const OSType pixelFormat = map.pixelFormat;  // a packed field, not 4-byte aligned
    EXPECT_EQ(pixelFormat, c.pixelFormat);
    EXPECT_EQ(map.cmpCount, 3);
    Rect portBounds{};
    EXPECT_EQ(GetPortBounds(world, &portBounds), &portBounds);
    EXPECT_EQ(std::memcmp(&portBounds, &bounds, sizeof bounds), 0);
    UnlockPixels(pixels);
    DisposeGWorld(world);
    EXPECT_EQ(GetMoviesError(), noErr);
    EXPECT_EQ(GetGWorldPixMap(world), nullptr) << "gone";
    EXPECT_EQ(GetMoviesError(), paramErr);
    EXPECT_EQ(GetPixBaseAddr(pixels), nullptr);
    EXPECT_EQ(GetMoviesError(), paramErr);
  }
}

TEST_F(GraphicsWorldsTest, WorldsThatCannotBeMade) {
  struct Case {
    const char* what;
    Rect bounds;
    QDErr result;
  };
  const Case cases[] = {
      {"empty", {0, 0, 0, 10}, paramErr},
      {"upside down", {10, 0, 0, 10}, paramErr},
      {"more pixels than any world holds", {0, 0, 20000, 20000}, memFullErr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GWorldPtr world = nullptr;
    EXPECT_EQ(NewGWorld(&world, 32, &c.bounds, nullptr, nullptr, 0), c.result);
    EXPECT_EQ(world, nullptr);
  }
  GWorldPtr world = nullptr;
  EXPECT_EQ(NewGWorld(&world, 32, nullptr, nullptr, nullptr, 0), paramErr);
  const Rect bounds{0, 0, 10, 10};
  EXPECT_EQ(NewGWorld(nullptr, 32, &bounds, nullptr, nullptr, 0), paramErr);
  DisposeGWorld(reinterpret_cast<GWorldPtr>(0x1234));
  EXPECT_EQ(GetMoviesError(), paramErr);
  Handle notAPixMap = NewHandle(sizeof(PixMap));
  EXPECT_EQ(GetPixRowBytes(reinterpret_cast<PixMapHandle>(notAPixMap)), 0);
  EXPECT_EQ(GetMoviesError(), paramErr);
  DisposeHandle(notAPixMap);
}

TEST_F(GraphicsWorldsTest, CurrentPortAndDevice) {
  CGrafPtr screen = nullptr;
  GDHandle mainDevice = nullptr;
  GetGWorld(&screen, &mainDevice);
  Rect screenBounds{};
  GetPortBounds(screen, &screenBounds);
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(screenBounds.right, static_cast<short>(mode.dmPelsWidth)) << "the main display's mode";
  EXPECT_EQ(screenBounds.bottom, static_cast<short>(mode.dmPelsHeight));

  const Rect bounds{0, 0, 10, 10};
  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  SetGWorld(world, nullptr);
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  GetGWorld(&port, &device);
  EXPECT_EQ(port, world);
  EXPECT_NE(device, nullptr);
  EXPECT_NE(device, mainDevice) << "a graphics world's own device";
  GrafPtr current = nullptr;
  GetPort(&current);
  EXPECT_EQ(current, world);

  MacSetPort(screen);
  GetPort(&current);
  EXPECT_EQ(current, screen);
  GDHandle still = nullptr;
  GetGWorld(nullptr, &still);
  EXPECT_EQ(still, device) << "setting the port leaves the device";
  MacSetPort(reinterpret_cast<GrafPtr>(0x1234));
  EXPECT_EQ(GetMoviesError(), paramErr);
  GetPort(&current);
  EXPECT_EQ(current, screen);

  MacSetPort(world);
  DisposeGWorld(world);
  GetGWorld(&port, &device);
  EXPECT_EQ(port, screen) << "the current port disposed of: the screen's instead";
  EXPECT_EQ(device, mainDevice);
  SetGWorld(world, nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr) << "a world disposed of";
  GetPort(nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
}

}  // namespace

namespace {

// A DIB of one colour drawn through a device context as a program would, at (x, y).
void DrawBlock(HDC dc, int x, int y, int width, int height, DWORD colour) {
  std::vector<DWORD> pixels(static_cast<size_t>(width) * height, colour);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  EXPECT_NE(StretchDIBits(dc, x, y, width, height, 0, 0, width, height, pixels.data(), &info, DIB_RGB_COLORS,
                          SRCCOPY),
            0);
}

// Pixel (x, y) of the world, counted from its top left, as 0xRRGGBB.
DWORD ColourAt(GWorldPtr world, short depth, int x, int y) {
  PixMapHandle pixMap = GetGWorldPixMap(world);
  const auto* p = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pixMap)) + y * GetPixRowBytes(pixMap) +
                  x * (depth / 8);
  switch (depth) {
    case 32: return DWORD{p[1]} << 16 | DWORD{p[2]} << 8 | p[3];
    case 24: return DWORD{p[0]} << 16 | DWORD{p[1]} << 8 | p[2];
    default: {
      const DWORD v = DWORD{p[0]} << 8 | p[1];
      const auto widen = [](DWORD five) { return (five << 3) | (five >> 2); };
      return widen((v >> 10) & 31) << 16 | widen((v >> 5) & 31) << 8 | widen(v & 31);
    }
  }
}

void PutRed(GWorldPtr world, short depth, int x, int y) {
  PixMapHandle pixMap = GetGWorldPixMap(world);
  auto* p = reinterpret_cast<uint8_t*>(GetPixBaseAddr(pixMap)) + y * GetPixRowBytes(pixMap) + x * (depth / 8);
  switch (depth) {
    case 32: p[0] = 0xFF, p[1] = 0xFF, p[2] = 0, p[3] = 0; break;
    case 24: p[0] = 0xFF, p[1] = 0, p[2] = 0; break;
    default: p[0] = 0x7C, p[1] = 0; break;
  }
}

TEST_F(GraphicsWorldsTest, WhatIsDrawnThroughTheDeviceContextLandsInThePixels) {
#ifndef _WIN32
  const size_t gdiObjects = win32test::liveGdiObjects();
#endif
  constexpr DWORD kBlue = 0x0000FF;
  constexpr DWORD kRed = 0xFF0000;
  // Away from (0, 0): the device context's coordinates are the port's own.
  const Rect bounds{10, 20, 14, 25};  // 5 × 4
  for (short depth : {32, 24, 16}) {
    SCOPED_TRACE(depth);
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0), noErr);
    PutRed(world, depth, 0, 0);
    HDC dc = static_cast<HDC>(GetPortHDC(world));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetPortHDC(world), dc) << "one device context a world";
    // Written into the pixels directly while the device context is out: kept where
    // nothing is drawn over it.
    PutRed(world, depth, 4, 3);
    DrawBlock(dc, 21, 11, 2, 2, kBlue);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        const bool drawn = x >= 1 && x < 3 && y >= 1 && y < 3;
        const bool red = (x == 0 && y == 0) || (x == 4 && y == 3);
        EXPECT_EQ(ColourAt(world, depth, x, y), drawn ? kBlue : red ? kRed : 0u) << x << ", " << y;
      }
    }
    // Drawn again after the pixels were read: still lands.
    DrawBlock(dc, 20, 10, 1, 1, kBlue);
    EXPECT_EQ(ColourAt(world, depth, 0, 0), kBlue);
    DisposeGWorld(world);
  }
#ifndef _WIN32
  EXPECT_EQ(win32test::liveGdiObjects(), gdiObjects) << "a world's device context goes with it";
#endif
}

TEST_F(GraphicsWorldsTest, OnlyAGraphicsWorldHasADeviceContext) {
  CGrafPtr screen = nullptr;
  GetGWorld(&screen, nullptr);
  EXPECT_EQ(GetPortHDC(screen), nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
  EXPECT_EQ(GetPortHDC(reinterpret_cast<GrafPtr>(0x1234)), nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr);
}

}  // namespace
