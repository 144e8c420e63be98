// The user32 subset: window classes, windows with their styles, states, positions and
// procedures, messages, the keyboard focus, menus, the message box, display settings, the
// screen's device context, the cursor and icons.
#pragma once

#include "win32/types.h"
#include "wingdi.h"

#define WINUSERAPI WINBASEAPI

WIN32_DECLARE_HANDLE(HWND);
WIN32_DECLARE_HANDLE(HMENU);
WIN32_DECLARE_HANDLE(HICON);
WIN32_DECLARE_HANDLE(HBRUSH);
typedef HICON HCURSOR;

typedef WORD ATOM;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// A class atom where a class name is expected.
#define MAKEINTATOM(atom) ((LPCSTR)(ULONG_PTR)((WORD)(atom)))

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, *PWNDCLASSA, *LPWNDCLASSA;

static_assert(sizeof(WNDCLASSA) == 40, "WNDCLASSA is 40 bytes");

// Window styles
#define WS_OVERLAPPED 0x00000000l
#define WS_POPUP 0x80000000l
#define WS_CHILD 0x40000000l
#define WS_MINIMIZE 0x20000000l
#define WS_VISIBLE 0x10000000l
#define WS_DISABLED 0x08000000l
#define WS_CLIPSIBLINGS 0x04000000l
#define WS_CLIPCHILDREN 0x02000000l
#define WS_MAXIMIZE 0x01000000l
#define WS_CAPTION 0x00C00000l
#define WS_BORDER 0x00800000l
#define WS_DLGFRAME 0x00400000l
#define WS_VSCROLL 0x00200000l
#define WS_HSCROLL 0x00100000l
#define WS_SYSMENU 0x00080000l
#define WS_THICKFRAME 0x00040000l
#define WS_MINIMIZEBOX 0x00020000l
#define WS_MAXIMIZEBOX 0x00010000l
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_TOOLWINDOW 0x00000080l
#define WS_EX_WINDOWEDGE 0x00000100l
#define WS_EX_CLIENTEDGE 0x00000200l
#define WS_EX_APPWINDOW 0x00040000l

#define CW_USEDEFAULT ((int)0x80000000)

// GetWindowLongA / SetWindowLongA indices
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)

// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_PRINT 0x0317
#define WM_USER 0x0400

// WM_PRINT: what to draw.
#define PRF_CHECKVISIBLE 0x00000001l
#define PRF_NONCLIENT 0x00000002l
#define PRF_CLIENT 0x00000004l
#define PRF_ERASEBKGND 0x00000008l
#define PRF_CHILDREN 0x00000010l
#define PRF_OWNED 0x00000020l

// Virtual keys
#define VK_SPACE 0x20
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28

// SetWindowPos flags
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// What WM_NCCREATE and WM_CREATE carry in lParam: the arguments of CreateWindowExA.
typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

static_assert(sizeof(CREATESTRUCTA) == 48, "CREATESTRUCTA is 48 bytes");

// The head of every WM_NOTIFY record: the control that sends it, its identifier and the
// notification code.
typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;

static_assert(sizeof(NMHDR) == 12, "NMHDR is 12 bytes");

// ShowWindow commands
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

// MessageBoxA styles: buttons, icon, default button, modality and further options
#define MB_OK 0x00000000l
#define MB_OKCANCEL 0x00000001l
#define MB_ABORTRETRYIGNORE 0x00000002l
#define MB_YESNOCANCEL 0x00000003l
#define MB_YESNO 0x00000004l
#define MB_RETRYCANCEL 0x00000005l
#define MB_CANCELTRYCONTINUE 0x00000006l
#define MB_ICONHAND 0x00000010l
#define MB_ICONQUESTION 0x00000020l
#define MB_ICONEXCLAMATION 0x00000030l
#define MB_ICONASTERISK 0x00000040l
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000l
#define MB_DEFBUTTON2 0x00000100l
#define MB_DEFBUTTON3 0x00000200l
#define MB_DEFBUTTON4 0x00000300l
#define MB_APPLMODAL 0x00000000l
#define MB_SYSTEMMODAL 0x00001000l
#define MB_TASKMODAL 0x00002000l
#define MB_HELP 0x00004000l
#define MB_TYPEMASK 0x0000000Fl
#define MB_ICONMASK 0x000000F0l
#define MB_DEFMASK 0x00000F00l

// Buttons, as MessageBoxA reports the one pressed
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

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
// An icon: its mask (1 where the background shows) and its image; without an image, the
// mask is twice as high, its lower half the image.
typedef struct _ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

static_assert(sizeof(ICONINFO) == 20, "ICONINFO is 20 bytes");

// DrawIconEx: what is drawn, and at which size when none is given.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
#define DI_NOMIRROR 0x0010

extern "C" {

// Window classes
WINUSERAPI ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
WINUSERAPI BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
WINUSERAPI LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Windows
WINUSERAPI HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                       int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam);
WINUSERAPI BOOL WINAPI DestroyWindow(HWND hWnd);
WINUSERAPI BOOL WINAPI IsWindow(HWND hWnd);

// Styles, procedures, instances and user data
WINUSERAPI LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex);
WINUSERAPI LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
WINUSERAPI LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex);
WINUSERAPI LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);

// Messages
WINUSERAPI LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
WINUSERAPI LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                                          LPARAM lParam);

// Positions, enabled state and the keyboard focus
WINUSERAPI BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
WINUSERAPI BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
WINUSERAPI BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
WINUSERAPI BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
WINUSERAPI BOOL WINAPI IsWindowEnabled(HWND hWnd);
WINUSERAPI HWND WINAPI SetFocus(HWND hWnd);
WINUSERAPI HWND WINAPI GetFocus(void);
WINUSERAPI HWND WINAPI GetDesktopWindow(void);
WINUSERAPI HWND WINAPI WindowFromDC(HDC hDC);

// States
WINUSERAPI BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
WINUSERAPI BOOL WINAPI IsIconic(HWND hWnd);
WINUSERAPI BOOL WINAPI IsZoomed(HWND hWnd);
WINUSERAPI BOOL WINAPI IsWindowVisible(HWND hWnd);

// Menus
WINUSERAPI HMENU WINAPI CreateMenu(void);
WINUSERAPI BOOL WINAPI DestroyMenu(HMENU hMenu);
WINUSERAPI BOOL WINAPI IsMenu(HMENU hMenu);
WINUSERAPI HMENU WINAPI GetMenu(HWND hWnd);
WINUSERAPI BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu);

// The message box
WINUSERAPI int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);


// Display settings of the primary display (no device name, or "\\.\DISPLAY1").
WINUSERAPI BOOL WINAPI EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode);
WINUSERAPI LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* lpDevMode, DWORD dwFlags);

// GetDC(NULL) is the device context of the whole screen.
WINUSERAPI HDC WINAPI GetDC(HWND hWnd);
WINUSERAPI int WINAPI ReleaseDC(HWND hWnd, HDC hDC);

WINUSERAPI int WINAPI ShowCursor(BOOL bShow);
// Icons
WINUSERAPI HICON WINAPI CreateIconIndirect(PICONINFO piconinfo);
WINUSERAPI BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo);
WINUSERAPI BOOL WINAPI DestroyIcon(HICON hIcon);
WINUSERAPI BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                                  UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);
WINUSERAPI BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon);

}  // extern "C"

// The keyboard: its layout, the US layout's keys for characters and characters for keys,
// and whether a key is down.
WIN32_DECLARE_HANDLE(HKL);

#define KL_NAMELENGTH 9

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

// MapVirtualKeyA map types
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3

extern "C" {

WINUSERAPI HKL WINAPI GetKeyboardLayout(DWORD idThread);
WINUSERAPI BOOL WINAPI GetKeyboardLayoutNameA(LPSTR pwszKLID);
// The key and shift state (high byte: 1 Shift, 2 Ctrl, 4 Alt) that types `ch`; -1 when no
// key does.
WINUSERAPI SHORT WINAPI VkKeyScanA(CHAR ch);
// Only the character translation (MAPVK_VK_TO_CHAR) is answered; other map types give 0.
WINUSERAPI UINT WINAPI MapVirtualKeyA(UINT uCode, UINT uMapType);
// The top bit is set while the key is down.
WINUSERAPI SHORT WINAPI GetAsyncKeyState(int vKey);

// The mouse's double-click time in milliseconds (500 by default; 0 sets the default and
// more than 5000 sets 5000).
WINUSERAPI UINT WINAPI GetDoubleClickTime(void);
WINUSERAPI BOOL WINAPI SetDoubleClickTime(UINT uInterval);

}  // extern "C"
