// The national-language subset: the user's date separator and short date format.
#pragma once

#include "win32/types.h"

typedef DWORD LCID;
typedef DWORD LCTYPE;

#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800

// GetLocaleInfoA items
#define LOCALE_SDATE 0x0000001D
#define LOCALE_SSHORTDATE 0x0000001F

extern "C" {

// The item as text in lpLCData, and its length with the NUL; with cchData 0, only the
// length it needs. 0 with ERROR_INSUFFICIENT_BUFFER when it does not fit.
WINBASEAPI int WINAPI GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);

}  // extern "C"
