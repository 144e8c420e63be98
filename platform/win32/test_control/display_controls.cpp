// The simulated primary display's controls.
#include <win32_display_test_control.h>

#include <algorithm>
#include <iterator>

#include <win32_seam/display.h>

namespace win32test {

namespace {

DisplayMode ofSeam(const win32::seam::DisplayMode& mode) {
  return {mode.width, mode.height, mode.bitsPerPixel, mode.frequency};
}

}  // namespace

void setDisplayModes(const std::vector<DisplayMode>& modes, std::size_t current) {
  std::vector<win32::seam::DisplayMode> seamModes;
  for (const DisplayMode& mode : modes) {
    seamModes.push_back({mode.width, mode.height, mode.bitsPerPixel, mode.frequency});
  }
  win32::seam::setDisplayModes(seamModes, current);
}

std::vector<DisplayMode> displayModes() {
  const std::vector<win32::seam::DisplayMode> seamModes = win32::seam::displayModes();
  std::vector<DisplayMode> modes;
  std::transform(seamModes.begin(), seamModes.end(), std::back_inserter(modes), ofSeam);
  return modes;
}

DisplayMode currentDisplayMode() { return ofSeam(win32::seam::currentDisplayMode()); }
DisplayMode registryDisplayMode() { return ofSeam(win32::seam::registryDisplayMode()); }
void setCurrentDisplayMode(std::size_t index) { win32::seam::setCurrentDisplayMode(index); }

std::vector<DisplayChange> displayChanges() {
  std::vector<DisplayChange> changes;
  for (const win32::seam::DisplayChange& change : win32::seam::displayChanges()) {
    changes.push_back({change.withRecord, change.flags, change.fields, ofSeam(change.asked), change.result});
  }
  return changes;
}

GammaRamp gammaRamp() { return win32::seam::gammaRamp(); }
void setGammaRamp(const GammaRamp& ramp) { win32::seam::setGammaRamp(ramp); }

GammaRamp linearGammaRamp() { return win32::seam::linearGammaRamp(); }
unsigned gammaRampWrites() { return win32::seam::gammaRampWrites(); }
int cursorDisplayCount() { return win32::seam::cursorDisplayCount(); }
unsigned showCursorCalls() { return win32::seam::showCursorCalls(); }
std::size_t openDeviceContexts() { return win32::seam::openDeviceContexts(); }

}  // namespace win32test
