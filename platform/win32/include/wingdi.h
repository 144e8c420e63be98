// The GDI subset: font resources.
#pragma once

#include "win32/types.h"

// AddFontResourceExA / RemoveFontResourceExA: only this process sees the fonts; they are
// not enumerated.
#define FR_PRIVATE 0x10
#define FR_NOT_ENUM 0x20

extern "C" {
WINBASEAPI int WINAPI AddFontResourceExA(LPCSTR name, DWORD fl, PVOID res);
WINBASEAPI BOOL WINAPI RemoveFontResourceExA(LPCSTR name, DWORD fl, PVOID pdv);
}  // extern "C"
