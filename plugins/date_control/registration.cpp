// What QWDateCtrl registers: the control DateControl, with its 16 properties, one method,
// four events and the behaviour table the host calls, on a host of 5.5 or later.
#include <rb/records.h>

#include "behaviour.h"
#include "host_binding.h"

namespace {

using D = DateControlData;

constexpr uint32_t kDirect = 1;      // property flags as the IDE reads them
constexpr uint32_t kNotShown = 2;

// A property listed under `group` in the IDE.
REALproperty Grouped(const char* group, REALproperty property) {
  property.group = group;
  return property;
}

// Both reads and writes go through functions. A null group, as DateValue has, leaves the property
// without one.
template <typename Getter, typename Setter>
REALproperty Accessed(const char* group, const char* name, const char* type, Getter* getter, Setter* setter,
                      uint32_t flags = 0) {
  return Grouped(group, AccessorProperty(name, type, getter, setter, flags));
}

// The host reads and writes the field itself at this offset within DateControlData; no function
// here runs when it changes.
REALproperty Stored(const char* name, const char* type, uint32_t offset) {
  return Grouped("Font", DirectProperty(name, type, offset, Write::Direct, kDirect));
}

// Read straight from the field, but written through the setter, which is what lets a new size or
// weight reach the picker's font.
template <typename Setter>
REALproperty ReadStored(const char* name, const char* type, uint32_t offset, Setter* setter) {
  return Grouped("Font", DirectReadProperty(name, type, offset, setter));
}

// A name's place is the DateFormat value it stands for, from 0: "SQL Format" is 3. Reordering the
// names would change what stored numbers mean.
const char* gDateFormats[] = {"Automatic", "mm/dd/yyyy", "dd/mm/yyyy", "SQL Format"};

REALproperty WithFormats(REALproperty property) {
  property.enumCount = sizeof gDateFormats / sizeof gDateFormats[0];
  property.enumNames = gDateFormats;
  return property;
}

REALproperty gProperties[] = {
    Accessed("Initial Settings", "Year", "Integer", GetDateField<&SYSTEMTIME::wYear>,
             SetDateFieldTo<&SYSTEMTIME::wYear>),
    Accessed("Initial Settings", "Month", "Integer", GetDateField<&SYSTEMTIME::wMonth>,
             SetDateFieldTo<&SYSTEMTIME::wMonth>),
    Accessed("Initial Settings", "Day", "Integer", GetDateField<&SYSTEMTIME::wDay>, SetDateFieldTo<&SYSTEMTIME::wDay>),
    Stored("MacTextFont", "String", offsetof(D, macTextFont)),
    Stored("MacTextSize", "Integer", offsetof(D, macTextSize)),
    Stored("MacFontBold", "Boolean", offsetof(D, macFontBold)),
    Accessed("Font", "WinTextFont", "String", GetWinTextFont, SetWinTextFont),
    ReadStored("WinTextSize", "Integer", offsetof(D, winTextSize), SetWinTextSize),
    ReadStored("WinFontBold", "Boolean", offsetof(D, winFontBold), SetWinFontBold),
    Stored("LinuxTextFont", "String", offsetof(D, linuxTextFont)),
    Stored("LinuxTextSize", "Integer", offsetof(D, linuxTextSize)),
    Stored("LinuxFontBold", "Boolean", offsetof(D, linuxFontBold)),
    WithFormats(Accessed("Appearance", "DateFormat", "Integer", DateFormatOf, SetDateFormatTo, kDirect)),
    Accessed(nullptr, "DateValue", "Date", GetDateValue, SetDateValue, kNotShown),
    Accessed("Behavior", "EmptyDates", "Boolean", GetEmptyDates, SetEmptyDates, kDirect),
    Accessed("Behavior", "Checked", "Boolean", GetChecked, SetCheckedTo, kDirect),
};

REALmethodDefinitionOld gMethods[] = {
    {FunctionWord(DateControlSetFocus), nullptr, "SetFocus()"},
};

// The order must match DateControlEvent, whose values index this table in DateControlEventWord and
// the control's own events array in Implements and Raise.
REALevent gEvents[] = {
    {"ValueChanged", 0},
    {"MacMouseDown(x as Integer,y as Integer,partCode as Integer) as Boolean", 0},
    {"GotFocus", 0},
    {"LostFocus", 0},
};

// Positions as the host counts them, from 1.
template <typename Function>
void Place(void* (&table)[kControlBehaviourPositions], int position, Function* function) {
  // Position 1 lands in slot 0 and position 22 in slot 21. Taking the table by reference keeps its
  // length in the type, so a table of another size does not compile.
  table[position - 1] = FunctionWord(function);
}

// Positions that FillBehaviour does not name, such as 12, 14 to 19 and 21, stay null.
void* gBehaviour[kControlBehaviourPositions] = {};

void FillBehaviour() {
  Place(gBehaviour, 1, DateControlConstructor);
  Place(gBehaviour, 2, DateControlDestructor);
  Place(gBehaviour, 3, DateControlRedraw);
  Place(gBehaviour, 4, DateControlMouseDown);
  Place(gBehaviour, 5, DateControlMouseDrag);
  Place(gBehaviour, 6, DateControlMouseUp);
  Place(gBehaviour, 7, DateControlGainedFocus);
  Place(gBehaviour, 8, DateControlLostFocus);
  Place(gBehaviour, 9, DateControlKeyDown);
  Place(gBehaviour, 10, DateControlOpen);
  Place(gBehaviour, 11, DateControlClose);
  Place(gBehaviour, 13, DateControlDrawInto);
  Place(gBehaviour, 20, DateControlStateChanged);
  Place(gBehaviour, 22, DateControlOwnWindow);
}

// The table lengths come from sizeof, so a property, method or event added above is counted
// without a change here. DateControlOf reads dataOffset from this record on every call, so the
// record has to last as long as the controls do.
REALcontrol gDateControl = {
    kREALControlRecordVersion,
    "DateControl",
    kDateControlDataSize,
    0x51,
    128,
    128,
    100,
    23,
    gProperties,
    sizeof gProperties / sizeof gProperties[0],
    gMethods,
    sizeof gMethods / sizeof gMethods[0],
    gEvents,
    sizeof gEvents / sizeof gEvents[0],
    gBehaviour,
    0,
    {},
};

}  // namespace

// The control's data lies inside the host's object, dataOffset bytes from its start. The result is
// a pointer into that object, so it must not be freed or kept beyond the object's life.
DateControlData* DateControlOf(REALobject control) {
  return reinterpret_cast<DateControlData*>(reinterpret_cast<char*>(control) + gDateControl.dataOffset);
}

uint32_t DateControlEventWord(DateControlEvent event) { return gEvents[event].hostWord; }

// A null entry means the program does not handle the event. NoteDateChange asks this before it
// alters the checked flag, so the answer steers state as well as calls.
bool Implements(const DateControlData* data, DateControlEvent event) { return data->events[event] != nullptr; }

// The function is called with the control alone and no result is taken, which suits ValueChanged,
// GotFocus and LostFocus but not MacMouseDown with its three arguments.
void Raise(DateControlData* data, DateControlEvent event) {
  if (Implements(data, event)) reinterpret_cast<void (*)(REALobject)>(data->events[event])(data->control);
}

int32_t PluginInterfaceVersion() { return 6; }

// The behaviour table is filled and the host entries are bound before registration, because once
// registered the control can be created and call them. On a host below 5.5 the binding still
// happens but no control is registered.
void PluginEntry() {
  FillBehaviour();
  BindAtStart();
  if (HostVersion() >= 5.5) RegisterControl(&gDateControl);
}
