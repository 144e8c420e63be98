// Offscreen graphics worlds, their pixels, and the current port.
#include <windows.h>

#include <cstring>

#include "quicktime_test.h"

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
