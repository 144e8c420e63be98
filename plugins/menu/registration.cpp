// What KZVMenuPlugin registers: StandardAlertKZV, MenuKZV and MenuBarKZV, then methods of
// PopupMenu and application. On Windows no menu operation touches a menu: every getter
// answers a fixed value, every setter and command does nothing.
#include <rb/fixed_answers.h>

#include <cstddef>

#include "standard_alert.h"

namespace {

using Self = REALobject;
using Index = int32_t;

// StandardAlertKZV's fields, each read and written by the host at its place in the record.
using Alert = StandardAlertFields;

REALproperty gStandardAlertProperties[] = {
    StoredProperty("Error", "String", offsetof(Alert, error)),
    StoredProperty("Moveable", "Boolean", offsetof(Alert, moveable)),
    StoredProperty("Type", "Integer", offsetof(Alert, type)),
    StoredProperty("Explanation", "String", offsetof(Alert, explanation)),
    StoredProperty("HelpButton", "Boolean", offsetof(Alert, helpButton)),
    StoredProperty("DefaultButtonCaption", "String", offsetof(Alert, defaultButtonCaption)),
    StoredProperty("UseDefaultDefaultButtonCaption", "Boolean", offsetof(Alert, useDefaultDefaultButtonCaption)),
    StoredProperty("CancelButtonCaption", "String", offsetof(Alert, cancelButtonCaption)),
    StoredProperty("UseDefaultCancelButtonCaption", "Boolean", offsetof(Alert, useDefaultCancelButtonCaption)),
    StoredProperty("OtherButtonCaption", "String", offsetof(Alert, otherButtonCaption)),
    StoredProperty("UseDefaultOtherButtonCaption", "Boolean", offsetof(Alert, useDefaultOtherButtonCaption)),
    StoredProperty("WhichisDefaultButton", "Integer", offsetof(Alert, whichIsDefaultButton)),
    StoredProperty("WhichisCancelButton", "Integer", offsetof(Alert, whichIsCancelButton)),
    StoredProperty("Position", "Integer", offsetof(Alert, position)),
    StoredProperty("ResultButton", "Integer", offsetof(Alert, resultButton)),
    StoredProperty("ResultError", "Integer", offsetof(Alert, resultError)),
    StoredProperty("WindowsButtons", "Integer", offsetof(Alert, windowsButtons)),
    StoredProperty("WindowsTitle", "String", offsetof(Alert, windowsTitle)),
};

// Run returns nothing; a program reads the outcome from ResultButton and ResultError afterwards.
// Close is the same function that gStandardAlertClass hands over as its release step, so it may
// run twice on one object.
REALmethodDefinition gStandardAlertMethods[] = {
    Method(StandardAlertRun, "Run"),
    Method(StandardAlertClose, "Close"),
};

// Fields of MenuKZV: its one property, read and written by the host alone.
constexpr uint32_t kMenuDataSize = 16;

// Handle lies at offset 0 of the instance data. None of the menu methods touches it, so a value
// the program stores there survives AppendItem and DisposeMenu.
REALproperty gMenuProperties[] = {
    StoredProperty("Handle", "Integer", 0),
};

// In a fixed row the first template argument is the answer and the rest are the parameter types,
// the object first. They have to agree with the declaration in the string: "NewMenu(id as integer,
// name as string)" needs Self, Index, REALstring. A row made with FixedAssignableMethod also
// accepts an assignment and drops it, FixedMethod offers no setter, and AssignOnlyMethod offers no
// getter. MenuFontSize answers -1 where the other integers answer 0.
REALmethodDefinition gMenuMethods[] = {
    FixedAssignableMethod<kNoObject, Self, Index>("SubMenu(index as integer) as MenuKZV"),
    FixedAssignableMethod<kNoObject, Self>("MenuTitleCFString as object"),
    FixedAssignableMethod<kNoString, Self>("MenuTitle as string"),
    FixedAssignableMethod<int32_t{0}, Self>("MenuIconHandle as integer"),
    FixedAssignableMethod<kNoString, Self, Index>("FontName(index as integer) as string"),
    FixedMethod<int32_t{0}, Self>("Count as integer"),
    FixedAssignableMethod<int32_t{0}, Self, Index>("TextEncoding(index as integer) as integer"),
    FixedAssignableMethod<kFalse, Self, Index>("Bold(index as integer) as boolean"),
    FixedAssignableMethod<kFalse, Self, Index>("Italic(index as integer) as boolean"),
    FixedAssignableMethod<kFalse, Self, Index>("Underline(index as integer) as boolean"),
    FixedAssignableMethod<kFalse, Self, Index>("Outline(index as integer) as boolean"),
    FixedAssignableMethod<kFalse, Self, Index>("Shadow(index as integer) as boolean"),
    FixedAssignableMethod<kFalse, Self, Index>("Condense(index as integer) as boolean"),
    FixedAssignableMethod<kFalse, Self, Index>("Extend(index as integer) as boolean"),
    FixedAssignableMethod<int32_t{0}, Self, Index>("Mark(index as integer) as integer"),
    FixedAssignableMethod<int32_t{0}, Self, Index>("CommandID(index as integer) as integer"),
    FixedAssignableMethod<int32_t{0}, Self, Index>("IconResID(index as integer) as integer"),
    FixedAssignableMethod<kNoString, Self, Index>("CommandKey(index as integer) as string"),
    FixedAssignableMethod<kNoString, Self, Index>("Text(index as integer) as string"),
    NoEffectMethod<Self, REALstring>("AppendItems(description as string)"),
    NoEffectMethod<Self, REALstring, Index>("InsertItems(description as string,afteritem as integer)"),
    NoEffectMethod<Self, REALstring>("AppendItem(description as string)"),
    NoEffectMethod<Self, REALstring, Index>("InsertItem(description as string,afteritem as integer)"),
    NoEffectMethod<Self, Index>("DeleteItem(index as integer)"),
    FixedAssignableMethod<kNoString, Self>("MenuFont as string"),
    FixedAssignableMethod<int32_t{-1}, Self>("MenuFontSize as integer"),
    NoEffectMethod<Self>("DisposeMenu"),
    FixedAssignableMethod<kFalse, Self, Index>("Enabled(index as integer) as boolean"),
    FixedAssignableMethod<kFalse, Self, Index>("IconEnabled(index as integer) as boolean"),
    FixedMethod<kFalse, Self, Index, REALstring>("NewMenu(id as integer, name as string) as boolean"),
    AssignOnlyMethod<REALstring, Self, Index>("IconSelector(index as integer) as string"),
    AssignOnlyMethod<int32_t, Self, Index>("IconRefHandle(index as integer) as integer"),
    AssignOnlyMethod<int32_t, Self, Index>("IconCGImageHandle(index as integer) as integer"),
    AssignOnlyMethod<int32_t, Self, Index>("IconCFStringHandle(index as integer) as integer"),
    NoEffectMethod<Self>("Close"),
};

// The visibility rows answer true while PreferencesMenuEnabled answers false, and assigning the
// opposite changes neither. Item is a FixedMethod, so it cannot be assigned at all.
REALmethodDefinition gMenuBarMethods[] = {
    FixedMethod<kNoObject, Self, Index>("Item(index as integer) as MenuKZV"),
    FixedAssignableMethod<kTrue, Self>("MenuBarVisible as boolean"),
    FixedAssignableMethod<kFalse, Self>("PreferencesMenuEnabled as boolean"),
    FixedAssignableMethod<kNoString, Self>("PreferencesMenuText as string"),
    FixedAssignableMethod<kNoString, Self>("PreferencesMenuCommandKey as string"),
    FixedAssignableMethod<int32_t{0}, Self>("PreferencesMenuIconResID as Integer"),
    FixedAssignableMethod<kTrue, Self>("PreferencesMenuVisible as Boolean"),
    FixedAssignableMethod<kTrue, Self>("PreferencesMenuSeparatorVisible as Boolean"),
    FixedAssignableMethod<kTrue, Self>("QuitMenuSeparatorVisible as boolean"),
    FixedAssignableMethod<kNoString, Self>("QuitMenuText as string"),
    FixedAssignableMethod<kNoString, Self>("QuitMenuCommandKey as string"),
    FixedAssignableMethod<int32_t{0}, Self>("QuitMenuIconResID as Integer"),
    FixedAssignableMethod<kTrue, Self>("QuitMenuVisible as Boolean"),
    FixedAssignableMethod<kNoString, Self>("HideMenuText as string"),
    FixedAssignableMethod<kNoString, Self>("HideOthersMenuText as string"),
    FixedAssignableMethod<kNoString, Self>("ShowAllMenuText as string"),
    NoEffectMethod<Self>("CreateStandardWindowMenu"),
    NoEffectMethod<Self>("Close"),
};

// With no setter registered, assigning to MenuKZV of a PopupMenu is an error in the host, not a
// silent no-op.
REALmethodDefinition gPopupMenuMethods[] = {
    FixedMethod<kNoObject, Self>("MenuKZV as MenuKZV"),
};

// Unlike the PopupMenu row this one takes an assignment, drops it and goes on answering nil.
REALmethodDefinition gApplicationMethods[] = {
    FixedAssignableMethod<kNoObject, Self>("DockTileMenuKZV as MenuKZV"),
};

// Both menu classes are made and freed with nothing to do.
const auto Nothing = Fixed<void, REALobject>;

REALclassDefinition gMenuClass = ClassRecord("MenuKZV", nullptr, kMenuDataSize, FunctionWord(Nothing),
                                             FunctionWord(Nothing), Tables(gMenuProperties, gMenuMethods));

// MenuBarKZV keeps no fields, but its instance data is one byte all the same.
REALclassDefinition gMenuBarClass =
    ClassRecord("MenuBarKZV", nullptr, 1, FunctionWord(Nothing), FunctionWord(Nothing), Tables(gMenuBarMethods));

// An extension record has only a class name and methods. It adds no instance data, so these
// methods have nowhere of their own to keep a value.
REALclassDefinition gPopupMenuExtension = ExtensionRecord("PopupMenu", gPopupMenuMethods);
REALclassDefinition gApplicationExtension = ExtensionRecord("application", gApplicationMethods);

}  // namespace

// This record stands outside the unnamed namespace because the header declares it extern and
// StandardAlertData uses it to find an object's fields. Its data size comes from the struct, so a
// new field enlarges the instance by itself, but its property row must still be added by hand.
// StandardAlertClose is passed here so that the strings are released even when the program never
// calls Close.
REALclassDefinition gStandardAlertClass =
    ClassRecord("StandardAlertKZV", nullptr, sizeof(StandardAlertFields), nullptr, FunctionWord(StandardAlertClose),
                Tables(gStandardAlertProperties, gStandardAlertMethods));

// The three classes are registered before the two extensions, whose declarations name MenuKZV as
// their result type.
void PluginEntry() {
  // Registration takes the address of the record, and StandardAlertData later passes this same
  // record to ClassData, so a copy must not be registered in its place.
  RegisterClassDefinition(&gStandardAlertClass);
  RegisterClassDefinition(&gMenuClass);
  RegisterClassDefinition(&gMenuBarClass);
  RegisterClassExtension(&gPopupMenuExtension);
  RegisterClassExtension(&gApplicationExtension);
}
