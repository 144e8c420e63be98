// What KZVResPlugin registers: the classes DisplayKZV and ResolutionKZV, then three global
// methods. Every property is read-only and read by the host from its field.
#include <rb/records.h>

#include <cstddef>

#include "display.h"
#include "display_members.h"

namespace {

using D = DisplayFields;
using R = ResolutionFields;

// Read by the host at `offset`, listed by the IDE under `group`.
REALproperty Shown(const char* group, const char* name, const char* type, uint32_t offset) {
  // The host reads straight from the instance data, without calling plug-in code. Depth of
  // DisplayKZV, for instance, is the integer at offset 20, so the declared type must match the
  // field's size and a moved field changes what programs read.
  REALproperty property = DirectProperty(name, type, offset, Write::ReadOnly);
  property.group = group;
  return property;
}

// These show what DisplayDevice::Update last stored. GammaIntensity is the level times 1000, so a
// half-dimmed screen reads 500.
REALproperty gDisplayProperties[] = {
    Shown("Display", "DisplayNum", "Integer", offsetof(D, displayNumber)),
    Shown("Position", "Left", "Integer", offsetof(D, left)),
    Shown("Position", "Top", "Integer", offsetof(D, top)),
    Shown("Position", "Width", "Integer", offsetof(D, width)),
    Shown("Position", "Height", "Integer", offsetof(D, height)),
    Shown("Appearance", "Depth", "Integer", offsetof(D, depth)),
    Shown("Appearance", "Hz", "Integer", offsetof(D, refresh)),
    Shown("Appearance", "GammaIntensity", "Integer", offsetof(D, gammaIntensity)),
    Shown("Appearance", "GammaColor", "Color", offsetof(D, gammaColor)),
};

REALmethodDefinition gDisplayMethods[] = {
    Method(DisplayResolutionCount, "ResolutionCount(safe As Boolean) As Integer"),
    Method(DisplayResolutionCountOfDepth, "ResolutionCount(depth As Integer, safe As Boolean) As Integer"),
    Method(DisplayGetResolution, "GetResolution(num As Integer) As ResolutionKZV"),
    Method(DisplayGetCurrentResolution, "GetCurrentResolution As ResolutionKZV"),
    Method(DisplayGetBestResolution,
           "GetBestResolution(width As Integer, height As Integer, depth As Integer, safe As Boolean) "
           "As ResolutionKZV"),
    Method(DisplayGetBestResolutionForSize,
           "GetBestResolution(width As Integer, height As Integer, safe As Boolean) As ResolutionKZV"),
    Method(DisplayGetLargestResolutionForDepth,
           "GetLargestResolution(depth As Integer, safe As Boolean) As ResolutionKZV"),
    Method(DisplayGetLargestResolution, "GetLargestResolution(safe As Boolean) As ResolutionKZV"),
    Method(DisplaySwitchTo,
           "SwitchTo(width As Integer, height As Integer, depth As Integer, safe As Boolean) As Boolean"),
    Method(Fixed<RBBoolean, REALobject, int32_t>, "CanDepth(depth As Integer) As Boolean"),
    Method(Fixed<RBBoolean, REALobject, int32_t>, "SetDepth(depth As Integer) As Boolean"),
    Method(DisplayFadeGamma, "FadeGamma(intensity As Integer, col As Color)"),
    Method(DisplayFadeGammaTo, "FadeGammaTo(intensity As Integer, col As Color, ticks As Integer)"),
    GetSetMethod(DisplayNativeGamma, DisplaySetNativeGamma, "NativeGamma as memoryblock"),
    Method(DisplayUpdate, "Update"),
};

// The valid flag and the record and device pointers are left out, so programs cannot reach the
// native objects through properties.
REALproperty gResolutionProperties[] = {
    Shown("Resolution", "DisplayNum", "Integer", offsetof(R, displayNumber)),
    Shown("Resolution", "ResolutionNum", "Integer", offsetof(R, resolutionNumber)),
    Shown("Position", "Left", "Integer", offsetof(R, left)),
    Shown("Position", "Top", "Integer", offsetof(R, top)),
    Shown("Position", "Width", "Integer", offsetof(R, width)),
    Shown("Position", "Height", "Integer", offsetof(R, height)),
    Shown("Appearance", "Depth", "Integer", offsetof(R, depth)),
    Shown("Appearance", "Hz", "Integer", offsetof(R, refresh)),
    Shown("Resolution", "IsSafe", "Boolean", offsetof(R, isSafe)),
};

// Answers false for an object without a native record, such as one made with New.
REALmethodDefinition gResolutionMethods[] = {
    Method(ResolutionSwitch, "Switch As Boolean"),
};

// Global methods take no leading object. DisplayCountKZV answers 1, so 0 is the one number
// GetDisplayKZV accepts.
REALmethodDefinition gGlobalMethods[] = {
    Method(DisplayCount, "DisplayCountKZV as Integer"),
    Method(GetDisplay, "GetDisplayKZV(num As Integer) As DisplayKZV"),
    Method(FixedAnswer<RBBoolean, true>, "ResolutionLibraryPresentKZV as boolean"),
};

}  // namespace

// The size given here is the instance data the host must provide, 44 bytes. DisplayData uses this
// same record to find that data, so it has to outlive every object. The constructor clears valid,
// which the destructor tests before it touches the device.
REALclassDefinition gDisplayClass =
    ClassRecord("DisplayKZV", nullptr, sizeof(DisplayFields), FunctionWord(DisplayConstructor),
                FunctionWord(DisplayDestructor), Tables(gDisplayProperties, gDisplayMethods));

// Same arrangement with 48 bytes; here the destructor deletes the ResolutionRecord, which lets go
// of its display.
REALclassDefinition gResolutionClass =
    ClassRecord("ResolutionKZV", nullptr, sizeof(ResolutionFields), FunctionWord(ResolutionConstructor),
                FunctionWord(ResolutionDestructor), Tables(gResolutionProperties, gResolutionMethods));

void PluginEntry() {
  // Both classes go in before the global methods, since GetDisplayKZV names DisplayKZV as its
  // result type.
  RegisterClassDefinition(&gDisplayClass);
  RegisterClassDefinition(&gResolutionClass);
  RegisterMethods(gGlobalMethods);
}
