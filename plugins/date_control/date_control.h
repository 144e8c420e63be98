// QWDateCtrl: the DateControl palette control, a wrapper around the system's date-time
// picker. Its instance data lives inside the host's control at the offset the host wrote
// into the control record; several fields are read and written by the host at their
// offsets, which are part of the interface.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>

#include <rb/plugin.h>

struct DateControlData {
  uint32_t reserved;
  HWND picker;
  WNDPROC parentProcedure;  // the parent's procedure before any date control subclassed it
  HWND parent;              // the window behind the graphics of the first redraw
  SYSTEMTIME date;
  HFONT font;
  uint8_t focused;
  REALstring macTextFont;
  int32_t macTextSize;
  RBBoolean macFontBold;
  REALstring winTextFont;
  int32_t winTextSize;
  RBBoolean winFontBold;
  REALstring linuxTextFont;
  int32_t linuxTextSize;
  RBBoolean linuxFontBold;
  int32_t dateFormat;  // 0 Automatic, 1 mm/dd/yyyy, 2 dd/mm/yyyy, 3 SQL Format
  RBBoolean emptyDates;
  RBBoolean checked;
  uint8_t unused[14];
  void* events[4];  // ValueChanged, MacMouseDown, GotFocus, LostFocus; null when not implemented
  REALobject control;
  WNDPROC pickerProcedure;
  DateControlData* nextOnParent;  // the next date control whose picker is on the same parent
  DateControlData* nextSubclassed;  // the next date control whose picker runs its procedure
};

constexpr uint32_t kDateControlDataSize = 176;

static_assert(offsetof(DateControlData, picker) == 4 && offsetof(DateControlData, parentProcedure) == 8 &&
                  offsetof(DateControlData, parent) == 12 && offsetof(DateControlData, date) == 16 &&
                  offsetof(DateControlData, font) == 32 && offsetof(DateControlData, focused) == 36,
              "picker fields");
static_assert(offsetof(DateControlData, macTextFont) == 40 && offsetof(DateControlData, macTextSize) == 44 &&
                  offsetof(DateControlData, macFontBold) == 48 && offsetof(DateControlData, winTextFont) == 52 &&
                  offsetof(DateControlData, winTextSize) == 56 && offsetof(DateControlData, winFontBold) == 60 &&
                  offsetof(DateControlData, linuxTextFont) == 64 && offsetof(DateControlData, linuxTextSize) == 68 &&
                  offsetof(DateControlData, linuxFontBold) == 72,
              "font properties the host reads and writes at their offsets");
static_assert(offsetof(DateControlData, dateFormat) == 76 && offsetof(DateControlData, emptyDates) == 80 &&
                  offsetof(DateControlData, checked) == 81,
              "appearance and behaviour fields");
static_assert(offsetof(DateControlData, events) == 96 && offsetof(DateControlData, control) == 112 &&
                  offsetof(DateControlData, pickerProcedure) == 116,
              "event functions, the control and the picker's procedure");
static_assert(sizeof(DateControlData) <= kDateControlDataSize, "instance data");

enum DateControlEvent { kValueChanged, kMacMouseDown, kGotFocus, kLostFocus, kEventCount };

DateControlData* DateControlOf(REALobject control);

// Raises an event the program implements; nothing when it does not.
void Raise(DateControlData* data, DateControlEvent event);
bool Implements(const DateControlData* data, DateControlEvent event);

// The picker (picker.cpp).
void CreatePickerFor(DateControlData* data, REALgraphics graphics);
void CreatePicker(DateControlData* data);
void DestroyPicker(DateControlData* data);
void Reposition(DateControlData* data);
void SetDate(DateControlData* data, const SYSTEMTIME& date);
void NoteDateChange(DateControlData* data, const SYSTEMTIME& date);
void SetChecked(DateControlData* data, RBBoolean checked);

// Fonts and formats (appearance.cpp).
void ApplyFont(DateControlData* data);
void ApplyDateFormat(DateControlData* data);
