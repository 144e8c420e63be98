// The screen's device context and its capabilities.
#include "display_case.h"

namespace {

using display_conformance::DisplayCase;
using display_conformance::ScreenDC;

using ScreenDeviceContext = DisplayCase;

// Uses the bare calls because ReleaseDC's answer is checked here, and ScreenDC's destructor drops
// it.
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
  // BITSPIXEL counts the bits in one plane, so it equals the mode's whole depth only with the
  // single plane checked next.
  EXPECT_EQ(GetDeviceCaps(screen.get(), BITSPIXEL), static_cast<int>(current.dmBitsPerPel));
  EXPECT_EQ(GetDeviceCaps(screen.get(), PLANES), 1);
}

// Both contexts are held at once, and each is released by its own destructor.
TEST_F(ScreenDeviceContext, EachCallGivesAContextToRelease) {
  ScreenDC first;
  ScreenDC second;
  ASSERT_NE(first.get(), nullptr);
  ASSERT_NE(second.get(), nullptr);
  EXPECT_EQ(GetDeviceCaps(first.get(), HORZRES), GetDeviceCaps(second.get(), HORZRES));
}

}  // namespace
