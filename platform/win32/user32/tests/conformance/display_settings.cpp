// EnumDisplaySettingsA and ChangeDisplaySettingsA on the primary display.
#include "display_case.h"

namespace {

using display_conformance::DisplayCase;
using display_conformance::ListedModes;
using display_conformance::ModeRecord;
using display_conformance::SameMode;

constexpr DWORD kModeFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;

using DisplaySettings = DisplayCase;

TEST_F(DisplaySettings, ModesAreListedUntilTheEnumerationEnds) {
  const std::vector<DEVMODEA> modes = ListedModes();
  // Wine without a display driver may list nothing; the cases below then have no subject.
  if (modes.empty()) GTEST_SKIP() << "this display lists no modes";
  for (const DEVMODEA& mode : modes) {
    EXPECT_EQ(mode.dmFields & kModeFields, kModeFields) << "fields " << std::hex << mode.dmFields;
    EXPECT_GT(mode.dmPelsWidth, 0u);
    EXPECT_GT(mode.dmPelsHeight, 0u);
    EXPECT_GT(mode.dmBitsPerPel, 0u);
  }
  DEVMODEA beyond = ModeRecord();
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, static_cast<DWORD>(modes.size()), &beyond));
  EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0x7FFFFFFF, &beyond));
}

TEST_F(DisplaySettings, CurrentAndRegistryModesAreListed) {
  const std::vector<DEVMODEA> modes = ListedModes();
  if (modes.empty()) GTEST_SKIP() << "this display lists no modes";
  for (DWORD which : {ENUM_CURRENT_SETTINGS, ENUM_REGISTRY_SETTINGS}) {
    DEVMODEA mode = ModeRecord();
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, which, &mode)) << "error " << GetLastError();
    bool listed = false;
    for (const DEVMODEA& candidate : modes) listed = listed || SameMode(candidate, mode);
    EXPECT_TRUE(listed) << mode.dmPelsWidth << " x " << mode.dmPelsHeight << " x " << mode.dmBitsPerPel << " at "
                        << mode.dmDisplayFrequency;
  }
}

TEST_F(DisplaySettings, AnOlderRecordFormIsFilledNoFurtherThanItsSize) {
  // The 148-byte form ends before the panning fields.
  DEVMODEA record = ModeRecord(offsetof(DEVMODEA, dmPanningWidth), 0xCD);
  if (!EnumDisplaySettingsA(nullptr, 0, &record)) GTEST_SKIP() << "this display lists no modes";
  EXPECT_EQ(record.dmPanningWidth, 0xCDCDCDCDu);
  EXPECT_EQ(record.dmPanningHeight, 0xCDCDCDCDu);
  EXPECT_GT(record.dmPelsWidth, 0u);
}

TEST_F(DisplaySettings, TestingAModeChangesNothing) {
  const DEVMODEA before = Current();
  DEVMODEA same = before;
  EXPECT_EQ(ChangeDisplaySettingsA(&same, CDS_TEST), DISP_CHANGE_SUCCESSFUL);

  DEVMODEA unlisted = ModeRecord();
  unlisted.dmFields = kModeFields;
  unlisted.dmPelsWidth = 12345;
  unlisted.dmPelsHeight = 7;
  unlisted.dmBitsPerPel = before.dmBitsPerPel;
  // Wine's drivers may accept or refuse modes differently; Windows refuses a size no
  // display lists.
  EXPECT_EQ(ChangeDisplaySettingsA(&unlisted, CDS_TEST), DISP_CHANGE_BADMODE);
  EXPECT_TRUE(SameMode(Current(), before));
}

// Windows applies only the members a record's dmFields names and takes the others from the
// current mode; Wine on its null display driver refuses such a record with DISP_CHANGE_BADMODE.
TEST_F(DisplaySettings, LINUX_ONLY(OnlyTheNamedFieldsAreApplied)) {
  const DEVMODEA before = Current();
  DEVMODEA depthOnly = ModeRecord();
  depthOnly.dmFields = DM_BITSPERPEL;
  depthOnly.dmBitsPerPel = before.dmBitsPerPel;
  depthOnly.dmPelsWidth = 12345;  // not named: the current width stands
  depthOnly.dmPelsHeight = 7;
  EXPECT_EQ(ChangeDisplaySettingsA(&depthOnly, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(DisplaySettings, ASwitchLastsUntilTheRegistryModeIsRestored) {
  const std::vector<DEVMODEA> modes = ListedModes();
  const DEVMODEA before = Current();
  const DEVMODEA* other = nullptr;
  for (const DEVMODEA& mode : modes) {
    if (mode.dmPelsWidth != before.dmPelsWidth || mode.dmPelsHeight != before.dmPelsHeight) other = &mode;
  }
  if (other == nullptr) GTEST_SKIP() << "this display lists one size only";
  DEVMODEA target = *other;
  target.dmFields = kModeFields | DM_DISPLAYFREQUENCY;
  // Under Wine a headless display may refuse to switch: nothing to compare then.
  const LONG result = ChangeDisplaySettingsA(&target, 0);
  if (result != DISP_CHANGE_SUCCESSFUL) GTEST_SKIP() << "this display refuses to switch (" << result << ")";

  const DEVMODEA switched = Current();
  EXPECT_EQ(switched.dmPelsWidth, other->dmPelsWidth);
  EXPECT_EQ(switched.dmPelsHeight, other->dmPelsHeight);
  EXPECT_EQ(switched.dmBitsPerPel, other->dmBitsPerPel);
  DEVMODEA registry = ModeRecord();
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &registry));
  EXPECT_TRUE(SameMode(registry, before)) << "a change with flags 0 leaves the registry alone";

  EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(SameMode(Current(), registry));
}

}  // namespace
