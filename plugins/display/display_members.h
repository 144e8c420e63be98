// The functions KZVResPlugin registers, in the shapes the host calls them with.
#pragma once

#include <rb/plugin.h>

// Declares the entry points that link the host's calls to the native display and resolution
// objects. Members take the host object first and find their native object through its instance
// data, which the constructors mark as unlinked and the destructors use for cleanup.
void DisplayConstructor(REALobject display);
void DisplayDestructor(REALobject display);
int32_t DisplayResolutionCount(REALobject display, RBBoolean safe);
int32_t DisplayResolutionCountOfDepth(REALobject display, int32_t depth, RBBoolean safe);
REALobject DisplayGetResolution(REALobject display, int32_t num);
REALobject DisplayGetCurrentResolution(REALobject display);
REALobject DisplayGetBestResolution(REALobject display, int32_t width, int32_t height, int32_t depth, RBBoolean safe);
REALobject DisplayGetBestResolutionForSize(REALobject display, int32_t width, int32_t height, RBBoolean safe);
REALobject DisplayGetLargestResolutionForDepth(REALobject display, int32_t depth, RBBoolean safe);
REALobject DisplayGetLargestResolution(REALobject display, RBBoolean safe);
RBBoolean DisplaySwitchTo(REALobject display, int32_t width, int32_t height, int32_t depth, RBBoolean safe);
void DisplayFadeGamma(REALobject display, int32_t intensity, int32_t color);
// Despite the name, ticks are thousandths of a second: 500 fades for half a second. Zero or less
// sets the gamma at once.
void DisplayFadeGammaTo(REALobject display, int32_t intensity, int32_t color, int32_t ticks);
REALmemoryBlock DisplayNativeGamma(REALobject display);
void DisplaySetNativeGamma(REALobject display, REALmemoryBlock block);
void DisplayUpdate(REALobject display);

void ResolutionConstructor(REALobject resolution);
void ResolutionDestructor(REALobject resolution);
RBBoolean ResolutionSwitch(REALobject resolution);

int32_t DisplayCount();
// Answers nil unless num is 0. A repeated call returns the same object with one more reference,
// which the caller must release.
REALobject GetDisplay(int32_t num);
