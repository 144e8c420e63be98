// The functions of the control's behaviour table and its property accessors.
#pragma once

#include "date_control.h"

// The host word of an event's record, which "GetEventInstance" takes.
uint32_t DateControlEventWord(DateControlEvent event);

// The instance's life runs from constructor to open, then redraws and state changes, then close
// and destructor. Open clears the picker field that the later functions test.
void DateControlConstructor(REALobject control);
void DateControlDestructor(REALobject control);
void DateControlOpen(REALobject control);
void DateControlClose(REALobject control);
void DateControlRedraw(REALobject control, REALgraphics graphics);
void DateControlDrawInto(REALobject control, REALgraphics graphics);
RBBoolean DateControlMouseDown(REALobject control, int32_t x, int32_t y);
void DateControlMouseDrag(REALobject control, int32_t x, int32_t y);
void DateControlMouseUp(REALobject control, int32_t x, int32_t y);
// The bits acted on are 2 for enabled, 4 for visible and 8 for bounds. Others are ignored.
void DateControlStateChanged(REALobject control, uint32_t changed);
void DateControlGainedFocus(REALobject control);
void DateControlLostFocus(REALobject control);
// True means that the key was sent on to the picker, false that it was not used.
RBBoolean DateControlKeyDown(REALobject control, int32_t key);
void* DateControlOwnWindow(REALobject control);

// Properties: Year, Month and Day of the date record.
template <WORD SYSTEMTIME::*Field>
int32_t GetDateField(REALobject control, int32_t);
// The field is a template argument, so one body can serve wYear, wMonth and wDay. The value
// arrives as 32 bits, but the field holds 16.
template <WORD SYSTEMTIME::*Field>
void SetDateFieldTo(REALobject control, int32_t, int32_t value);

REALstring GetWinTextFont(REALobject control, int32_t);
void SetWinTextFont(REALobject control, int32_t, REALstring font);
void SetWinTextSize(REALobject control, int32_t, int32_t size);
void SetWinFontBold(REALobject control, int32_t, RBBoolean bold);
int32_t DateFormatOf(REALobject control, int32_t);
// ApplyDateFormat treats 0 as the picker's own format, 1 as month first and 3 as yyyy-MM-dd. Any
// other value comes out day first.
void SetDateFormatTo(REALobject control, int32_t, int32_t format);
REALobject GetDateValue(REALobject control, int32_t);
void SetDateValue(REALobject control, int32_t, REALobject date);
RBBoolean GetEmptyDates(REALobject control, int32_t);
void SetEmptyDates(REALobject control, int32_t, RBBoolean emptyDates);
RBBoolean GetChecked(REALobject control, int32_t);
void SetCheckedTo(REALobject control, int32_t, RBBoolean checked);

void DateControlSetFocus(REALobject control);
