// The simulated display as tests control it: a mode list in enumeration order, the
// current and registry modes, failures of chosen calls, the gamma ramp and the cursor.
#include <win32_display_test_control.h>

#include "test_support.h"

namespace {

using win32test::DisplayMode;

class DisplayControl : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    win32test::setDisplayModes(kModes, 1);
  }
  void TearDown() override {
    EXPECT_EQ(win32test::openDeviceContexts(), 0u);
    Win32Test::TearDown();
  }

  static DEVMODEA Record(DWORD fields, DWORD width, DWORD height, DWORD depth, DWORD frequency = 0) {
    DEVMODEA record{};
    record.dmSize = offsetof(DEVMODEA, dmPanningWidth);
    record.dmFields = fields;
    record.dmPelsWidth = width;
    record.dmPelsHeight = height;
    record.dmBitsPerPel = depth;
    record.dmDisplayFrequency = frequency;
    return record;
  }

  const std::vector<DisplayMode> kModes = {
      {640, 480, 8, 60}, {800, 600, 16, 60}, {800, 600, 16, 75}, {800, 600, 32, 60}, {1024, 768, 32, 85},
  };
};

constexpr DWORD kSize = DM_PELSWIDTH | DM_PELSHEIGHT;
constexpr DWORD kMode = kSize | DM_BITSPERPEL;

TEST_F(DisplayControl, EnumerationFollowsTheListAndTheCurrentMode) {
  DEVMODEA record{};
  for (DWORD i = 0; i < kModes.size(); ++i) {
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, i, &record));
    EXPECT_EQ((DisplayMode{record.dmPelsWidth, record.dmPelsHeight, record.dmBitsPerPel, record.dmDisplayFrequency}),
              kModes[i]);
  }
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, static_cast<DWORD>(kModes.size()), &record));
  EXPECT_TRUE(EnumDisplaySettingsA("\\\\.\\display1", 0, &record));
  EXPECT_FALSE(EnumDisplaySettingsA("\\\\.\\DISPLAY2", 0, &record));

  win32test::setCurrentDisplayMode(4);
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &record));
  EXPECT_EQ(record.dmPelsWidth, 1024u);
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &record));
  EXPECT_EQ(record.dmPelsWidth, 800u);
}

TEST_F(DisplayControl, ChangesPickTheListedModeTheRecordNames) {
  struct Case {
    DEVMODEA record;
    LONG result;
    DisplayMode current;  // after the change, from 800 x 600 x 16 at 60 Hz
  };
  const Case cases[] = {
      {Record(kMode | DM_DISPLAYFREQUENCY, 800, 600, 16, 75), DISP_CHANGE_SUCCESSFUL, kModes[2]},
      {Record(kMode, 1024, 768, 32), DISP_CHANGE_SUCCESSFUL, kModes[4]},        // the one rate it has
      {Record(DM_BITSPERPEL, 1, 1, 32), DISP_CHANGE_SUCCESSFUL, kModes[3]},     // size stays
      {Record(kSize, 640, 480, 32), DISP_CHANGE_BADMODE, kModes[1]},            // 640 x 480 x 16: none
      {Record(kMode | DM_DISPLAYFREQUENCY, 800, 600, 32, 75), DISP_CHANGE_BADMODE, kModes[1]},
      {Record(0, 1, 1, 1), DISP_CHANGE_SUCCESSFUL, kModes[1]},
  };
  for (const Case& c : cases) {
    win32test::setCurrentDisplayMode(1);
    DEVMODEA record = c.record;
    EXPECT_EQ(ChangeDisplaySettingsA(&record, 0), c.result) << record.dmPelsWidth << " x " << record.dmPelsHeight;
    EXPECT_EQ(win32test::currentDisplayMode(), c.current) << record.dmPelsWidth << " x " << record.dmPelsHeight;
    EXPECT_EQ(win32test::registryDisplayMode(), kModes[1]);
  }
}

TEST_F(DisplayControl, TestsChangeNothingAndNoRecordRestoresTheRegistryMode) {
  DEVMODEA record = Record(kMode, 640, 480, 8);
  EXPECT_EQ(ChangeDisplaySettingsA(&record, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[1]);
  EXPECT_EQ(ChangeDisplaySettingsA(&record, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[0]);
  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[1]);
  EXPECT_EQ(ChangeDisplaySettingsA(&record, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(win32test::registryDisplayMode(), kModes[0]);

  const std::vector<win32test::DisplayChange> changes = win32test::displayChanges();
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].flags, DWORD(CDS_TEST));
  EXPECT_EQ(changes[0].fields, kMode);
  EXPECT_EQ(changes[0].asked, (DisplayMode{640, 480, 8, 0}));
  EXPECT_FALSE(changes[2].withRecord);
}

TEST_F(DisplayControl, ChosenCallsFail) {
  win32test::failCall("ChangeDisplaySettingsA", 2);
  DEVMODEA record = Record(kMode, 640, 480, 8);
  EXPECT_EQ(ChangeDisplaySettingsA(&record, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(ChangeDisplaySettingsA(&record, 0), DISP_CHANGE_FAILED);
  EXPECT_EQ(win32test::currentDisplayMode(), kModes[1]);
  EXPECT_EQ(win32test::displayChanges().back().result, DISP_CHANGE_FAILED);

  win32test::failCall("EnumDisplaySettingsA", 1);
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, &record));
  EXPECT_TRUE(EnumDisplaySettingsA(nullptr, 0, &record));

  win32test::failCall("GetDC", 1);
  EXPECT_EQ(GetDC(nullptr), nullptr);
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  win32test::failCall("GetDeviceCaps", 1);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
  WORD ramp[768];
  win32test::failCall("GetDeviceGammaRamp", 1);
  win32test::failCall("SetDeviceGammaRamp", 1);
  EXPECT_FALSE(GetDeviceGammaRamp(dc, ramp));
  EXPECT_TRUE(GetDeviceGammaRamp(dc, ramp));
  EXPECT_FALSE(SetDeviceGammaRamp(dc, ramp));
  EXPECT_EQ(win32test::gammaRampWrites(), 0u);
  win32test::failCall("ReleaseDC", 1);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
  EXPECT_EQ(win32test::openDeviceContexts(), 0u) << "a failed release still releases";
}

TEST_F(DisplayControl, TheNthDisplayCallOfAnyKindFails) {
  DEVMODEA record{};
  win32test::failAnyCall(3, {}, "display");
  EXPECT_TRUE(EnumDisplaySettingsA(nullptr, 0, &record));
  EXPECT_FALSE(win32test::callFailed());
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 0);
  EXPECT_TRUE(win32test::callFailed());
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
  EXPECT_EQ(win32test::failableCalls(), 4u);
  ReleaseDC(nullptr, dc);
}

TEST_F(DisplayControl, TheGammaRampIsTheOneATestSetsAndReads) {
  EXPECT_EQ(win32test::gammaRamp(), win32test::linearGammaRamp());
  win32test::GammaRamp flat{};
  flat.fill(0x1234);
  win32test::setGammaRamp(flat);
  HDC dc = GetDC(nullptr);
  WORD ramp[768];
  ASSERT_TRUE(GetDeviceGammaRamp(dc, ramp));
  EXPECT_EQ(ramp[767], 0x1234);
  ramp[0] = 7;
  ASSERT_TRUE(SetDeviceGammaRamp(dc, ramp));
  EXPECT_EQ(win32test::gammaRamp()[0], 7);
  EXPECT_EQ(win32test::gammaRampWrites(), 1u);
  ReleaseDC(nullptr, dc);
  EXPECT_FALSE(GetDeviceGammaRamp(dc, ramp)) << "a released context no longer reaches the ramp";
}

TEST_F(DisplayControl, ResetBringsBackTheDefaults) {
  DEVMODEA record = Record(kMode, 640, 480, 8);
  ChangeDisplaySettingsA(&record, 0);
  ShowCursor(FALSE);
  win32test::reset();
  EXPECT_EQ(win32test::currentDisplayMode(), (DisplayMode{1024, 768, 32, 60}));
  EXPECT_EQ(win32test::displayModes().size(), 24u);
  EXPECT_EQ(win32test::cursorDisplayCount(), 0);
  EXPECT_EQ(win32test::showCursorCalls(), 0u);
  EXPECT_TRUE(win32test::displayChanges().empty());
}

}  // namespace
