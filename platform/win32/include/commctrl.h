// The common controls subset: InitCommonControlsEx and the date-time picker.
#pragma once

#include "windows.h"

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
  DWORD dwICC;   // the classes to register
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "INITCOMMONCONTROLSEX is 8 bytes");

#define ICC_DATE_CLASSES 0x00000100

// The date-time picker: a date field with a drop-down calendar.
#define DATETIMEPICK_CLASSA "SysDateTimePick32"

// Picker styles. DTS_SHOWNONE adds a check box that leaves the picker without a date.
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004

// Picker messages
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)  // lParam: SYSTEMTIME*; answers GDT_VALID, GDT_NONE or GDT_ERROR
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)  // wParam: GDT_VALID with a SYSTEMTIME* in lParam, or GDT_NONE
#define DTM_SETFORMATA (DTM_FIRST + 5)     // lParam: the format, or null for the user's short date

#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

// Notifications a picker sends its parent with WM_NOTIFY
#define NM_FIRST (0U - 0U)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define DTN_FIRST (0U - 740U)
#define DTN_FIRST2 (0U - 753U)
#define DTN_DATETIMECHANGE (DTN_FIRST2 - 6)

// DTN_DATETIMECHANGE: the picker's new date, or GDT_NONE when its box was unticked.
typedef struct tagNMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;
  SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

static_assert(sizeof(NMDATETIMECHANGE) == 32, "NMDATETIMECHANGE is 32 bytes");

extern "C" {
WINBASEAPI BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
}  // extern "C"
