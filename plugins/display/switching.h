// Switching the display's mode.
#pragma once

#include "display.h"

// What applying a mode with the recovery ladder left the display in.
enum class LadderResult {
  kApplied,   // the mode, or one of the ladder's fallbacks
  kRefused,   // every change was refused: the display is as it was
  kStranded,  // the first mode's depth alone: its size and the registry mode were refused
};

// Applies a mode with the recovery ladder. The record is worked on: it may be left
// holding a fallback.
LadderResult ApplyWithRecoveryLadder(ModeRecord* mode);

// SwitchTo: the best mode for the size and depth, tested, then applied with the ladder.
bool SwitchDisplayTo(DisplayDevice* device, int32_t width, int32_t height, int32_t depth, bool safe);
