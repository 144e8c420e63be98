// The user32 subset: display settings, the screen's device context and the cursor.
#pragma once

#include "win32/types.h"
#include "win32/wingdi.h"

// EnumDisplaySettingsA mode numbers besides 0, 1, 2, ...
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

// ChangeDisplaySettingsA flags.
#define CDS_UPDATEREGISTRY 0x00000001ul
#define CDS_TEST 0x00000002ul
#define CDS_FULLSCREEN 0x00000004ul

// ChangeDisplaySettingsA results.
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_NOTUPDATED (-3)
#define DISP_CHANGE_BADFLAGS (-4)
#define DISP_CHANGE_BADPARAM (-5)

extern "C" {

// Display settings of the primary display (no device name, or "\\.\DISPLAY1").
WINBASEAPI BOOL WINAPI EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode);
WINBASEAPI LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* lpDevMode, DWORD dwFlags);

// GetDC(NULL) is the device context of the whole screen.
WINBASEAPI HDC WINAPI GetDC(HWND hWnd);
WINBASEAPI int WINAPI ReleaseDC(HWND hWnd, HDC hDC);

WINBASEAPI int WINAPI ShowCursor(BOOL bShow);

}  // extern "C"
