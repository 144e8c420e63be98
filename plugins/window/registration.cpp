// What KZVWindowPlugin registers: 27 methods of window, then five global methods. The
// first six work on the window's system handle; the others describe window features that
// Windows windows do not have and answer fixed values.
#include <rb/fixed_answers.h>

#include "system_window.h"

namespace {

using Self = REALwindow;

// The style bit, the state test or the show command is a template argument, so each property gets
// its own pair of functions. Self stands for the window the method is called on and comes first in
// the parameters of the fixed methods. CollapsableKZV is the only fixed property that cannot be
// assigned. IsZoomedKZV asks Windows for the real state, while IsZoomedMacKZV has a fixed answer,
// so the two can differ for a maximized window.
REALmethodDefinition gWindowMethods[] = {
    GetSetMethod(HasStyle<WS_MAXIMIZEBOX>, SetStyle<WS_MAXIMIZEBOX>, "HasMaximizeBoxKZV as Boolean"),
    GetSetMethod(HasStyle<WS_MINIMIZEBOX>, SetStyle<WS_MINIMIZEBOX>, "HasMinimizeBoxKZV as Boolean"),
    GetSetMethod(HasStyle<WS_BORDER>, SetStyle<WS_BORDER>, "HasBorderKZV as Boolean"),
    GetSetMethod(HasState<IsIconic>, SetState<SW_MINIMIZE>, "IsIconicKZV as Boolean"),
    GetSetMethod(HasState<IsZoomed>, SetState<SW_MAXIMIZE>, "IsZoomedKZV as Boolean"),
    GetSetMethod(WindowMenu, SetWindowMenu, "WinMenuHandleKZV as integer"),
    FixedMethod<kFalse, Self>("CollapsableKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("ModifiedKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("CollapsedKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("InWindowMenuKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HasCloseBoxKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HasHorizontalZoomButtonKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HasVerticalZoomButtonKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HasCollapseBoxKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("IsResizeableKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HasNoShadowKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HasToolbarButtonKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HasSideTitlebarKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("CanLiveResizeKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("IgnoreClicksKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HideOnSuspendKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("HideOnFullScreenKZV as Boolean"),
    FixedAssignableMethod<kFalse, Self>("IsZoomedMacKZV as boolean"),
    FixedAssignableMethod<kNoObject, Self>("WindowProxyIconFileKZV as folderitem"),
    NoEffectMethod<Self>("RemoveWindowProxyIconKZV"),
    NoEffectMethod<Self, REALstring, REALstring>("SetWindowProxyIconKZV(type as string,creator as string)"),
    NoEffectMethod<Self, int32_t, int32_t>("SmoothResizeKZV(width as integer,height as integer)"),
};

// Built from the table above, which must stay defined before it. It has static storage, so the
// address handed over in PluginEntry remains valid after that function returns.
REALclassDefinition gWindowExtension = ExtensionRecord("window", gWindowMethods);

// These belong to no window, so their handlers are declared without Self; adding it would give
// them a parameter that their declarations lack.
REALmethodDefinition gGlobalMethods[] = {
    FixedMethod<int32_t{0}>("MenuBarHeightKZV as integer"),
    NoEffectMethod<>("HideAllFloatingWindowsKZV"),
    NoEffectMethod<>("ShowAllFloatingWindowsKZV"),
    FixedMethod<kFalse>("AreFloatingWindowsVisibleKZV as boolean"),
    NoEffectMethod<RBBoolean>("CollapseAllWindowsKZV(collapse as boolean)"),
};

}  // namespace

void PluginEntry() {
  // The window methods are registered as an extension of the host's own "window" class, the other
  // five as plain global methods.
  RegisterClassExtension(&gWindowExtension);
  RegisterMethods(gGlobalMethods);
}
