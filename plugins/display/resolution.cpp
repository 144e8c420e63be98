// A resolution: one mode of a display, which it can switch the display to.
#include <rb/plugin.h>

#include "display.h"
#include "global_object.h"
#include "switching.h"

ResolutionRecord::ResolutionRecord(DisplayDevice* device, const ModeRecord& mode, int16_t index)
    : HostBacked("ResolutionKZV"), mode(mode), isSafe(false), device(device), index(index) {}

ResolutionRecord::~ResolutionRecord() {
  // Made with its host object, a record holds its display's.
  if (hostObject != nullptr) REALUnlockObject(device->hostObject);
}

REALobject ResolutionRecord::Make(DisplayDevice* device, const ModeRecord& mode, int16_t index) {
  ResolutionRecord* record = NewGlobalObject<ResolutionRecord>(device, mode, index);
  if (record == nullptr) return nullptr;
  if (record->hostObject == nullptr) {
    DeleteGlobalObject(record);
    return nullptr;
  }
  if (index == -1) device->ReadCurrentMode(&record->mode);
  REALLockObject(device->hostObject);
  record->Fill();
  return record->hostObject;
}

void ResolutionRecord::Fill() {
  ResolutionFields* fields = ResolutionData(hostObject);
  fields->valid = 1;
  fields->record = this;
  fields->device = device;
  fields->displayNumber = device->displayNumber;
  fields->resolutionNumber = -1;
  fields->left = fields->top = 0;
  fields->width = static_cast<int32_t>(mode.dmPelsWidth);
  fields->height = static_cast<int32_t>(mode.dmPelsHeight);
  fields->depth = static_cast<int32_t>(mode.dmBitsPerPel);
  fields->refresh = static_cast<int32_t>(mode.dmDisplayFrequency);
  fields->isSafe = false;
}

// The system's current mode (index -1) switches back to the registry mode when the
// display was switched away from it; false when the system refuses to go back.
bool ResolutionRecord::Switch() {
  if (index == -1) {
    bool inRegistryMode = device->atDefault;
    if (!inRegistryMode) inRegistryMode = ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
    device->atDefault = inRegistryMode;
    device->Update();
    return inRegistryMode;
  }
  const ModeRecord kept = mode;
  const LadderResult result = ApplyWithRecoveryLadder(&mode);
  mode = kept;
  if (result == LadderResult::kStranded) device->TakeSystemMode();
  if (result != LadderResult::kApplied) return false;
  device->atDefault = false;
  device->current = mode;
  device->currentIndex = index;
  device->Update();
  return true;
}
