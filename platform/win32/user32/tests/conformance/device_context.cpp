// The screen's device context and its capabilities.
#include "display_case.h"

namespace {

using display_conformance::DisplayCase;
using display_conformance::ScreenDC;

using ScreenDeviceContext = DisplayCase;

TEST_F(ScreenDeviceContext, IsObtainedAndReleased) {
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr) << "error " << GetLastError();
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

TEST_F(ScreenDeviceContext, CapabilitiesFollowTheCurrentMode) {
  ScreenDC screen;
  ASSERT_NE(screen.get(), nullptr);
  const DEVMODEA current = Current();
  EXPECT_EQ(GetDeviceCaps(screen.get(), HORZRES), static_cast<int>(current.dmPelsWidth));
  EXPECT_EQ(GetDeviceCaps(screen.get(), VERTRES), static_cast<int>(current.dmPelsHeight));
  EXPECT_EQ(GetDeviceCaps(screen.get(), BITSPIXEL), static_cast<int>(current.dmBitsPerPel));
  EXPECT_EQ(GetDeviceCaps(screen.get(), PLANES), 1);
}

TEST_F(ScreenDeviceContext, EachCallGivesAContextToRelease) {
  ScreenDC first;
  ScreenDC second;
  ASSERT_NE(first.get(), nullptr);
  ASSERT_NE(second.get(), nullptr);
  EXPECT_EQ(GetDeviceCaps(first.get(), HORZRES), GetDeviceCaps(second.get(), HORZRES));
}

TEST_F(ScreenDeviceContext, IsReleasedOnce) {
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr) << "error " << GetLastError();
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "released already";
}

// The rate of the current mode; 0 and 1 both stand for the hardware's default rate.
TEST_F(ScreenDeviceContext, TheRefreshRateIsTheCurrentModes) {
  ScreenDC screen;
  ASSERT_NE(screen.get(), nullptr);
  const DEVMODEA current = Current();
  const int rate = GetDeviceCaps(screen.get(), VREFRESH);
  if (current.dmDisplayFrequency <= 1) {
    EXPECT_LE(rate, 1);
  } else {
    EXPECT_EQ(rate, static_cast<int>(current.dmDisplayFrequency));
  }
}

TEST_F(ScreenDeviceContext, ADeletedDeviceContextHasNoCapabilities) {
  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  ASSERT_TRUE(DeleteDC(memory));
  for (int index : {HORZRES, VERTRES, BITSPIXEL, VREFRESH}) EXPECT_EQ(GetDeviceCaps(memory, index), 0) << index;
}

// A memory device context made compatible with the screen tells the screen's capabilities,
// whatever bitmap is selected into it.
TEST_F(ScreenDeviceContext, AMemoryDeviceContextTellsTheScreensCapabilities) {
  ScreenDC screen;
  ASSERT_NE(screen.get(), nullptr);
  HDC memory = CreateCompatibleDC(screen.get());
  ASSERT_NE(memory, nullptr);
  for (int index : {HORZRES, VERTRES, BITSPIXEL, PLANES}) {
    EXPECT_GT(GetDeviceCaps(screen.get(), index), 0) << index;
    EXPECT_EQ(GetDeviceCaps(memory, index), GetDeviceCaps(screen.get(), index)) << index;
  }
  DeleteDC(memory);
}

}  // namespace
