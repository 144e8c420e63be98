// Switching the display: the recovery ladder that SwitchTo and a resolution's Switch
// share, and SwitchTo itself.
#include "switching.h"

namespace {

bool Apply(ModeRecord* mode) { return ChangeDisplaySettingsA(mode, 0) == DISP_CHANGE_SUCCESSFUL; }

}  // namespace

// The mode as chosen; else the display's first mode (with its rate when it has one);
// else that mode's depth first and then its size, falling back to the registry mode when
// the size is refused. A refused depth changed nothing; a refused return to the registry
// mode leaves the display at the new depth.
LadderResult ApplyWithRecoveryLadder(ModeRecord* mode) {
  if (Apply(mode)) return LadderResult::kApplied;

  EnumDisplaySettingsA(nullptr, 0, mode);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  if (mode->dmDisplayFrequency != 0) mode->dmFields |= DM_DISPLAYFREQUENCY;
  if (Apply(mode)) return LadderResult::kApplied;

  mode->dmFields = DM_BITSPERPEL;
  if (!Apply(mode)) return LadderResult::kRefused;

  mode->dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  if (Apply(mode)) return LadderResult::kApplied;

  const bool inRegistryMode = ChangeDisplaySettingsA(nullptr, 0) == DISP_CHANGE_SUCCESSFUL;
  return inRegistryMode ? LadderResult::kApplied : LadderResult::kStranded;
}

bool SwitchDisplayTo(DisplayDevice* device, int32_t width, int32_t height, int32_t depth, bool safe) {
  ModeRecord chosen;
  int16_t index = -1;
  if (device->BestModeForSizeAndDepth(width, height, depth, safe, &chosen, &index) != 0) return false;
  ModeRecord applied = chosen;
  if (ChangeDisplaySettingsA(&applied, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) return false;
  const LadderResult result = ApplyWithRecoveryLadder(&applied);
  if (result == LadderResult::kStranded) device->TakeSystemMode();
  if (result != LadderResult::kApplied) return false;
  // The display reports the mode that was chosen, also when the ladder fell back.
  device->atDefault = false;
  device->current = chosen;
  device->currentIndex = index;
  device->Update();
  return true;
}
