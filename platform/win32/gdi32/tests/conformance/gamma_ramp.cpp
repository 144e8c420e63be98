// The screen's gamma ramp: 3 x 256 WORDs, red, green, blue.
#include "display_case.h"

namespace {

using display_conformance::ScreenDC;

TEST(GammaRamp, WritingBackWhatWasReadLeavesItUnchanged) {
  ScreenDC screen;
  ASSERT_NE(screen.get(), nullptr);
  WORD ramp[3][256];
  // Wine reports a ramp only where its display driver has one.
  if (!GetDeviceGammaRamp(screen.get(), ramp)) GTEST_SKIP() << "no gamma ramp here (error " << GetLastError() << ")";
  EXPECT_TRUE(SetDeviceGammaRamp(screen.get(), ramp)) << "error " << GetLastError();
  WORD again[3][256];
  ASSERT_TRUE(GetDeviceGammaRamp(screen.get(), again));
  EXPECT_EQ(std::memcmp(ramp, again, sizeof ramp), 0);
}

TEST(GammaRamp, ALinearRampIsAcceptedAndReadBack) {
  ScreenDC screen;
  ASSERT_NE(screen.get(), nullptr);
  WORD saved[3][256];
  if (!GetDeviceGammaRamp(screen.get(), saved)) GTEST_SKIP() << "no gamma ramp here";
  WORD linear[3][256];
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 256; ++i) linear[c][i] = static_cast<WORD>(i * 257);
  }
  EXPECT_TRUE(SetDeviceGammaRamp(screen.get(), linear)) << "error " << GetLastError();
  WORD read[3][256];
  ASSERT_TRUE(GetDeviceGammaRamp(screen.get(), read));
  EXPECT_EQ(read[0][128], 128 * 257);
  EXPECT_EQ(read[2][255], 65535);
  SetDeviceGammaRamp(screen.get(), saved);
}

// What every display driver refuses, so that Wine answers as Windows does: a ramp of no
// device context.
TEST(GammaRamp, ADeletedDeviceContextHasNone) {
  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr) << "error " << GetLastError();
  ASSERT_TRUE(DeleteDC(memory));
  WORD ramp[3][256] = {};
  EXPECT_FALSE(GetDeviceGammaRamp(memory, ramp));
  EXPECT_FALSE(SetDeviceGammaRamp(memory, ramp));
  EXPECT_FALSE(GetDeviceGammaRamp(nullptr, ramp));
  EXPECT_FALSE(SetDeviceGammaRamp(nullptr, ramp));
}

}  // namespace
