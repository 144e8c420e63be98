// Switching the display's mode.
#pragma once

#include "display.h"

// Applies a mode with the recovery ladder; true when the display took a mode. The record
// is worked on: it may be left holding a fallback.
bool ApplyWithRecoveryLadder(ModeRecord* mode);

// SwitchTo: the best mode for the size and depth, tested, then applied with the ladder.
bool SwitchDisplayTo(DisplayDevice* device, int32_t width, int32_t height, int32_t depth, bool safe);
