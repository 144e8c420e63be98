// The control's property accessors and its SetFocus method.
#include "behaviour.h"
#include "host_binding.h"

namespace {

// Field numbers handed to dateFieldGetter and dateFieldSetter as their second argument.
enum DateObjectField : int32_t { kYear = 0, kMonth = 1, kDay = 2 };

}  // namespace

// The member pointer is a template argument, so each date field gets a plain function of its own
// that can go in the property table. It reads the stored date, not the picker.
template <WORD SYSTEMTIME::*Field>
int32_t GetDateField(REALobject control, int32_t) {
  return DateControlOf(control)->date.*Field;
}

// Only a new value goes to the picker, and becomes the stored date whether or not the
// picker takes it.
template <WORD SYSTEMTIME::*Field>
void SetDateFieldTo(REALobject control, int32_t, int32_t value) {
  DateControlData* data = DateControlOf(control);
  if (data->date.*Field == value) return;
  // The change is made on a copy because NoteDateChange compares the new day with data->date:
  // storing it first would make the two equal and swallow ValueChanged on a ticked control.
  SYSTEMTIME changed = data->date;
  changed.*Field = static_cast<WORD>(value);
  SetDate(data, changed);
  data->date = changed;
}

// registration.cpp takes the addresses of these six functions but does not see the template
// bodies, so they have to be instantiated here.
template int32_t GetDateField<&SYSTEMTIME::wYear>(REALobject, int32_t);
template int32_t GetDateField<&SYSTEMTIME::wMonth>(REALobject, int32_t);
template int32_t GetDateField<&SYSTEMTIME::wDay>(REALobject, int32_t);
template void SetDateFieldTo<&SYSTEMTIME::wYear>(REALobject, int32_t, int32_t);
template void SetDateFieldTo<&SYSTEMTIME::wMonth>(REALobject, int32_t, int32_t);
template void SetDateFieldTo<&SYSTEMTIME::wDay>(REALobject, int32_t, int32_t);

REALstring GetWinTextFont(REALobject control, int32_t) {
  // The lock taken here goes with the returned string, leaving the control's own hold on it
  // untouched.
  REALstring font = DateControlOf(control)->winTextFont;
  bound::REALLockString(font);
  return font;
}

// The new name is locked before the old one goes, so that setting the same string again
// keeps it alive.
void SetWinTextFont(REALobject control, int32_t, REALstring font) {
  DateControlData* data = DateControlOf(control);
  bound::REALLockString(font);
  bound::REALUnlockString(data->winTextFont);
  data->winTextFont = font;
  ApplyFont(data);
}

void SetWinTextSize(REALobject control, int32_t, int32_t size) {
  DateControlData* data = DateControlOf(control);
  data->winTextSize = size;
  ApplyFont(data);
}

void SetWinFontBold(REALobject control, int32_t, RBBoolean bold) {
  DateControlData* data = DateControlOf(control);
  data->winFontBold = bold ? 1 : 0;
  ApplyFont(data);
}

int32_t DateFormatOf(REALobject control, int32_t) { return DateControlOf(control)->dateFormat; }

void SetDateFormatTo(REALobject control, int32_t, int32_t format) {
  DateControlData* data = DateControlOf(control);
  // Any number is kept as given and read back unchanged. CreatePicker applies the stored format
  // again to each picker it makes.
  data->dateFormat = format;
  ApplyDateFormat(data);
}

REALobject GetDateValue(REALobject control, int32_t) {
  const DateControlData* data = DateControlOf(control);
  REALobject date = PluginNewInstance("Date");
  if (date == nullptr) return nullptr;
  // The new Date is today, and a Date carries a day its month lacks into the next month:
  // on the 31st, setting February would give March. The first of the month fits every month.
  bound::dateFieldSetter(date, kDay, 1);
  bound::dateFieldSetter(date, kYear, data->date.wYear);
  bound::dateFieldSetter(date, kMonth, data->date.wMonth);
  bound::dateFieldSetter(date, kDay, data->date.wDay);
  return date;
}

void SetDateValue(REALobject control, int32_t, REALobject date) {
  DateControlData* data = DateControlOf(control);
  if (date == nullptr) {
    // Nil only unticks the box and leaves the stored date alone; without EmptyDates it is ignored.
    if (data->emptyDates) SetChecked(data, false);
    return;
  }
  // This comes before the comparison below, so that giving an unticked control the date it already
  // stores still ticks it.
  if (!data->checked && data->emptyDates) SetChecked(data, true);
  const int32_t year = bound::dateFieldGetter(date, kYear);
  const int32_t month = bound::dateFieldGetter(date, kMonth);
  const int32_t day = bound::dateFieldGetter(date, kDay);
  if (year == data->date.wYear && month == data->date.wMonth && day == data->date.wDay) return;
  SYSTEMTIME changed = data->date;
  changed.wYear = static_cast<WORD>(year);
  changed.wMonth = static_cast<WORD>(month);
  changed.wDay = static_cast<WORD>(day);
  SetDate(data, changed);
  data->date = changed;
}

RBBoolean GetEmptyDates(REALobject control, int32_t) { return DateControlOf(control)->emptyDates; }

// A picker there is is made again, with its check box or without; without one, the flag
// takes effect when the picker is made.
void SetEmptyDates(REALobject control, int32_t, RBBoolean emptyDates) {
  DateControlData* data = DateControlOf(control);
  if ((data->emptyDates != 0) == (emptyDates != 0)) return;
  data->emptyDates = emptyDates ? 1 : 0;
  if (data->picker == nullptr) return;
  // The date, the checked flag and the parent survive DestroyPicker, and CreatePicker reads them.
  // DTS_SHOWNONE cannot be changed on an existing picker, hence the new window.
  DestroyPicker(data);
  CreatePicker(data);
}

RBBoolean GetChecked(REALobject control, int32_t) {
  DateControlData* data = DateControlOf(control);
  if (data->picker == nullptr) return data->checked;
  SYSTEMTIME shown{};
  // The picker's answer also overwrites the stored flag, so reading Checked brings it up to date.
  data->checked = SendMessageA(data->picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) == GDT_VALID;
  return data->checked;
}

void SetCheckedTo(REALobject control, int32_t, RBBoolean checked) { SetChecked(DateControlOf(control), checked); }

void DateControlSetFocus(REALobject control) { REALSetControlFocus(control, true); }
