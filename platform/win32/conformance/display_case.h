// What the display conformance cases share. They use only the public Win32 API, so that
// they run on the substitute and, built for Windows, under Wine. Each case leaves the
// display in its registry mode and releases what it obtained.
#pragma once

#include <cstring>
#include <vector>

#include "conformance.h"

namespace display_conformance {

// A display-mode record of the given form, its unused bytes set to `fill`.
inline DEVMODEA ModeRecord(WORD size = sizeof(DEVMODEA), unsigned char fill = 0) {
  DEVMODEA record;
  std::memset(&record, fill, sizeof record);
  record.dmSize = size;
  record.dmDriverExtra = 0;
  return record;
}

// The primary display's modes, in enumeration order.
inline std::vector<DEVMODEA> ListedModes() {
  std::vector<DEVMODEA> modes;
  DEVMODEA record = ModeRecord();
  for (DWORD i = 0; i < 10000 && EnumDisplaySettingsA(nullptr, i, &record); ++i) modes.push_back(record);
  return modes;
}

inline bool SameMode(const DEVMODEA& a, const DEVMODEA& b) {
  return a.dmPelsWidth == b.dmPelsWidth && a.dmPelsHeight == b.dmPelsHeight && a.dmBitsPerPel == b.dmBitsPerPel &&
         a.dmDisplayFrequency == b.dmDisplayFrequency;
}

class DisplayCase : public ::testing::Test {
 protected:
  // Whatever a case changed, the registry mode comes back.
  void TearDown() override { ChangeDisplaySettingsA(nullptr, 0); }

  DEVMODEA Current() {
    DEVMODEA record = ModeRecord();
    EXPECT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &record)) << "error " << GetLastError();
    return record;
  }
};

// The screen's device context for the length of a case.
class ScreenDC {
 public:
  ScreenDC() : dc_(GetDC(nullptr)) {}
  ~ScreenDC() {
    if (dc_ != nullptr) ReleaseDC(nullptr, dc_);
  }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace display_conformance
