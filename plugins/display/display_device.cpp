// A display's device: its mode table, the mode it is taken to be in, its gamma, and its
// host object.
#include <rb/object_hold.h>
#include <rb/plugin.h>

#include <cstring>

#include "display.h"
#include "global_object.h"

REALobject gDisplays[kDisplayCount];

namespace {

// An empty record of the form the system is handed.
ModeRecord EmptyMode() {
  ModeRecord mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = kModeRecordSize;
  return mode;
}

// The screen's width, height and depth, each taken as a signed 16-bit value; false when
// the screen cannot be asked.
bool ScreenMode(int16_t* width, int16_t* height, int16_t* depth) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  *width = static_cast<int16_t>(GetDeviceCaps(screen, HORZRES));
  *height = static_cast<int16_t>(GetDeviceCaps(screen, VERTRES));
  *depth = static_cast<int16_t>(GetDeviceCaps(screen, BITSPIXEL));
  ReleaseDC(nullptr, screen);
  return true;
}

bool Equals(DWORD field, int16_t value) { return field == static_cast<DWORD>(static_cast<int32_t>(value)); }

}  // namespace

DisplayDevice::DisplayDevice()
    : HostBacked("DisplayKZV"),
      modes(nullptr),
      modeCount(0),
      current(EmptyMode()),
      currentIndex(-1),
      atDefault(true),
      displayNumber(0) {}

DisplayDevice* DisplayDevice::Create(int16_t number) {
  DisplayDevice* device = NewGlobalObject<DisplayDevice>();
  if (device == nullptr) return nullptr;
  if (device->hostObject == nullptr || !device->EnumerateModes()) {
    // The host object has no device yet: its destructor leaves it alone.
    if (device->hostObject != nullptr) REALUnlockObject(device->hostObject);
    device->hostObject = nullptr;
    DeleteGlobalObject(device);
    return nullptr;
  }
  device->displayNumber = number;
  device->gamma.ReadNative();
  device->atDefault = true;
  device->Update();
  return device;
}

DisplayDevice::~DisplayDevice() {
  if (gamma.level() != 1.0) FadeGammaTo(1.0, gamma.color(), 1.0 - gamma.level());
  if (modes != nullptr) GlobalFree(modes);
}

// Counts the modes, then copies them; a list that shrank in between keeps what was copied.
bool DisplayDevice::EnumerateModes() {
  ModeRecord probe = EmptyMode();
  int32_t count = 0;
  while (count < INT16_MAX && EnumDisplaySettingsA(nullptr, static_cast<DWORD>(count), &probe)) ++count;
  if (count == 0) return true;
  modes = static_cast<ModeRecord*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(count) * sizeof(ModeRecord)));
  if (modes == nullptr) return false;
  int16_t copied = 0;
  while (copied < count) {
    modes[copied] = EmptyMode();
    if (!EnumDisplaySettingsA(nullptr, static_cast<DWORD>(copied), &modes[copied])) break;
    ++copied;
  }
  modeCount = copied;
  return true;
}

void DisplayDevice::Update() {
  DisplayFields* fields = DisplayData(hostObject);
  fields->valid = 1;
  fields->device = this;
  fields->displayNumber = displayNumber;
  fields->left = fields->top = 0;
  if (atDefault) ReadCurrentMode(&current);
  fields->width = static_cast<int32_t>(current.dmPelsWidth);
  fields->height = static_cast<int32_t>(current.dmPelsHeight);
  fields->depth = static_cast<int32_t>(current.dmBitsPerPel);
  fields->refresh = static_cast<int32_t>(current.dmDisplayFrequency);
  fields->gammaIntensity = static_cast<int32_t>(gamma.level() * 1000.0);
  fields->gammaColor = gamma.color();
}

void DisplayDevice::TakeSystemMode() {
  // Not atDefault: the way back to the registry mode must still be asked for.
  atDefault = false;
  ReadCurrentMode(&current);
  currentIndex = -1;
  Update();
}

int32_t DisplayDevice::ModeCount() { return modeCount; }

int32_t DisplayDevice::ModeCountOfDepth(int32_t) { return 0; }

int32_t DisplayDevice::CopyMode(int16_t index, ModeRecord* mode, int16_t* chosen) {
  if (index < 0 || index >= modeCount) return -1;
  *mode = modes[index];
  *chosen = index;
  return 0;
}

int32_t DisplayDevice::CopyCurrentMode(ModeRecord* mode, int16_t* chosen) {
  *mode = current;
  *chosen = currentIndex;
  return 0;
}

bool DisplayDevice::ReadNativeGamma(float* ramp) { return ReadSystemRamp(ramp); }

void DisplayDevice::WriteNativeGamma(const float* ramp) { WriteSystemRamp(ramp); }

void DisplayDevice::SetGamma(double level, int32_t color) {
  gamma.Show(level, color);
  Update();
}

// From the present level and colour to the target over `seconds`, yielding to the host
// after each step; the cursor is hidden meanwhile.
void DisplayDevice::FadeGammaTo(double level, int32_t color, double seconds) {
  if (!(seconds > 0.0)) {
    SetGamma(level, color);
    return;
  }
  ObjectHold hold(hostObject);  // a program may drop the display during a fade
  ShowCursor(FALSE);
  const GammaFade fade(gamma, level, color, seconds);
  for (GammaStep step; fade.Next(&step);) {
    SetGamma(step.level, step.color);
    REALYieldToRB();
  }
  SetGamma(level, color);
  ShowCursor(TRUE);
}

// The listed mode of the screen's size and depth with the lowest rate (the first of
// equal rates); -1 for depth, size and rate when there is none.
void DisplayDevice::ReadCurrentMode(ModeRecord* mode) {
  int16_t width = 0, height = 0, depth = 0;
  const ModeRecord* match = nullptr;
  if (ScreenMode(&width, &height, &depth)) {
    for (int16_t i = 0; i < modeCount; ++i) {
      const ModeRecord& candidate = modes[i];
      if (!Equals(candidate.dmPelsWidth, width) || !Equals(candidate.dmPelsHeight, height) ||
          !Equals(candidate.dmBitsPerPel, depth)) {
        continue;
      }
      if (match == nullptr || candidate.dmDisplayFrequency < match->dmDisplayFrequency) match = &candidate;
    }
  }
  if (match != nullptr) {
    *mode = *match;
    return;
  }
  mode->dmDisplayFrequency = mode->dmBitsPerPel = mode->dmPelsWidth = mode->dmPelsHeight = 0xFFFFFFFF;
}
