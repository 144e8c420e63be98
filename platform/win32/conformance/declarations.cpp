// The declarations themselves: every constant, type and record our Win32 headers give,
// with Windows' values and layouts. Built against our headers and against mingw-w64's,
// a difference between the two shows here.
#include <windows.h>
#include <mmsystem.h>  // after <windows.h>, as Windows' own header needs

#include <cstddef>
#include <type_traits>

#include "conformance.h"

// After <windows.h>, as Windows' headers want.
#include <commctrl.h>
#include <shlobj.h>
#include <winsock.h>
#include <shellapi.h>

namespace {

struct Constant {
  const char* name;
  unsigned long long value;
  unsigned long long windows;
};

#define CONSTANT(name, windows) \
  Constant { #name, static_cast<unsigned long long>(name), windows }

TEST(Declarations, ConstantsHaveWindowsValues) {
  const Constant constants[] = {
      CONSTANT(GMEM_FIXED, 0x0),
      CONSTANT(GMEM_MOVEABLE, 0x2),
      CONSTANT(GMEM_ZEROINIT, 0x40),
      CONSTANT(GPTR, 0x40),
      CONSTANT(GHND, 0x42),
      CONSTANT(GENERIC_READ, 0x80000000),
      CONSTANT(GENERIC_WRITE, 0x40000000),
      CONSTANT(FILE_SHARE_READ, 0x1),
      CONSTANT(FILE_SHARE_WRITE, 0x2),
      CONSTANT(FILE_SHARE_DELETE, 0x4),
      CONSTANT(CREATE_NEW, 1),
      CONSTANT(CREATE_ALWAYS, 2),
      CONSTANT(OPEN_EXISTING, 3),
      CONSTANT(OPEN_ALWAYS, 4),
      CONSTANT(TRUNCATE_EXISTING, 5),
      CONSTANT(FILE_BEGIN, 0),
      CONSTANT(FILE_CURRENT, 1),
      CONSTANT(FILE_END, 2),
      CONSTANT(FILE_ATTRIBUTE_READONLY, 0x1),
      CONSTANT(FILE_ATTRIBUTE_HIDDEN, 0x2),
      CONSTANT(FILE_ATTRIBUTE_DIRECTORY, 0x10),
      CONSTANT(FILE_ATTRIBUTE_NORMAL, 0x80),
      CONSTANT(FILE_ATTRIBUTE_REPARSE_POINT, 0x400),
      CONSTANT(FILE_ATTRIBUTE_COMPRESSED, 0x800),
      CONSTANT(FILE_ATTRIBUTE_ENCRYPTED, 0x4000),
      CONSTANT(IO_REPARSE_TAG_SYMLINK, 0xA000000C),
      CONSTANT(INVALID_FILE_SIZE, 0xFFFFFFFF),
      CONSTANT(INVALID_SET_FILE_POINTER, 0xFFFFFFFF),
      CONSTANT(INVALID_FILE_ATTRIBUTES, 0xFFFFFFFF),
      CONSTANT(TRUE, 1),
      CONSTANT(FALSE, 0),
      CONSTANT(MAX_PATH, 260),
      CONSTANT(INFINITE, 0xFFFFFFFF),
      CONSTANT(ERROR_SUCCESS, 0),
      CONSTANT(NO_ERROR, 0),
      CONSTANT(ERROR_INVALID_FUNCTION, 1),
      CONSTANT(ERROR_FILE_NOT_FOUND, 2),
      CONSTANT(ERROR_PATH_NOT_FOUND, 3),
      CONSTANT(ERROR_TOO_MANY_OPEN_FILES, 4),
      CONSTANT(ERROR_ACCESS_DENIED, 5),
      CONSTANT(ERROR_INVALID_HANDLE, 6),
      CONSTANT(ERROR_NOT_ENOUGH_MEMORY, 8),
      CONSTANT(ERROR_NO_MORE_FILES, 18),
      CONSTANT(ERROR_WRITE_PROTECT, 19),
      CONSTANT(ERROR_NOT_READY, 21),
      CONSTANT(ERROR_SEEK, 25),
      CONSTANT(ERROR_WRITE_FAULT, 29),
      CONSTANT(ERROR_READ_FAULT, 30),
      CONSTANT(ERROR_GEN_FAILURE, 31),
      CONSTANT(ERROR_SHARING_VIOLATION, 32),
      CONSTANT(ERROR_HANDLE_EOF, 38),
      CONSTANT(ERROR_NOT_SUPPORTED, 50),
      CONSTANT(ERROR_FILE_EXISTS, 80),
      CONSTANT(ERROR_INVALID_PARAMETER, 87),
      CONSTANT(ERROR_DISK_FULL, 112),
      CONSTANT(ERROR_INVALID_NAME, 123),
      CONSTANT(ERROR_MOD_NOT_FOUND, 126),
      CONSTANT(ERROR_PROC_NOT_FOUND, 127),
      CONSTANT(ERROR_NEGATIVE_SEEK, 131),
      CONSTANT(ERROR_DIR_NOT_EMPTY, 145),
      CONSTANT(ERROR_DISCARDED, 157),
      CONSTANT(ERROR_NOT_LOCKED, 158),
      CONSTANT(ERROR_BUSY, 170),
      CONSTANT(ERROR_ALREADY_EXISTS, 183),
      CONSTANT(ERROR_FILENAME_EXCED_RANGE, 206),
      CONSTANT(ERROR_FILE_TOO_LARGE, 223),
      CONSTANT(ERROR_NO_DATA, 232),
      CONSTANT(ERROR_DIRECTORY, 267),
      CONSTANT(ERROR_NOACCESS, 998),
      CONSTANT(ERROR_INTERNAL_ERROR, 1359),
      CONSTANT(ERROR_CANT_RESOLVE_FILENAME, 1921),
      CONSTANT(ERROR_INSUFFICIENT_BUFFER, 122),
      CONSTANT(ERROR_INVALID_FLAGS, 1004),
      CONSTANT(LOCALE_USER_DEFAULT, 0x400),
      CONSTANT(LOCALE_SYSTEM_DEFAULT, 0x800),
      CONSTANT(LOCALE_SDATE, 0x1D),
      CONSTANT(LOCALE_SSHORTDATE, 0x1F),
      // Windows, their messages and the keyboard focus
      CONSTANT(GWL_WNDPROC, static_cast<unsigned long long>(-4)),
      CONSTANT(GWL_HINSTANCE, static_cast<unsigned long long>(-6)),
      CONSTANT(GWL_USERDATA, static_cast<unsigned long long>(-21)),
      CONSTANT(WM_NULL, 0x0),
      CONSTANT(WM_CREATE, 0x1),
      CONSTANT(WM_DESTROY, 0x2),
      CONSTANT(WM_SETFOCUS, 0x7),
      CONSTANT(WM_KILLFOCUS, 0x8),
      CONSTANT(WM_ENABLE, 0xA),
      CONSTANT(WM_SETFONT, 0x30),
      CONSTANT(WM_GETFONT, 0x31),
      CONSTANT(WM_NOTIFY, 0x4E),
      CONSTANT(WM_NCCREATE, 0x81),
      CONSTANT(WM_NCDESTROY, 0x82),
      CONSTANT(WM_KEYDOWN, 0x100),
      CONSTANT(WM_KEYUP, 0x101),
      CONSTANT(WM_PRINT, 0x317),
      CONSTANT(WM_USER, 0x400),
      CONSTANT(PRF_CHECKVISIBLE, 0x1),
      CONSTANT(PRF_NONCLIENT, 0x2),
      CONSTANT(PRF_CLIENT, 0x4),
      CONSTANT(PRF_ERASEBKGND, 0x8),
      CONSTANT(PRF_CHILDREN, 0x10),
      CONSTANT(PRF_OWNED, 0x20),
      CONSTANT(VK_SPACE, 0x20),
      CONSTANT(VK_END, 0x23),
      CONSTANT(VK_HOME, 0x24),
      CONSTANT(VK_LEFT, 0x25),
      CONSTANT(VK_UP, 0x26),
      CONSTANT(VK_RIGHT, 0x27),
      CONSTANT(VK_DOWN, 0x28),
      CONSTANT(SWP_NOSIZE, 0x1),
      CONSTANT(SWP_NOMOVE, 0x2),
      CONSTANT(SWP_NOZORDER, 0x4),
      CONSTANT(SWP_NOREDRAW, 0x8),
      CONSTANT(SWP_NOACTIVATE, 0x10),
      CONSTANT(SWP_SHOWWINDOW, 0x40),
      CONSTANT(SWP_HIDEWINDOW, 0x80),
      // Fonts and text
      CONSTANT(LF_FACESIZE, 32),
      CONSTANT(FW_NORMAL, 400),
      CONSTANT(FW_BOLD, 700),
      CONSTANT(ANSI_CHARSET, 0),
      CONSTANT(DEFAULT_CHARSET, 1),
      CONSTANT(OUT_DEFAULT_PRECIS, 0),
      CONSTANT(OUT_TT_PRECIS, 4),
      CONSTANT(LOGPIXELSX, 88),
      CONSTANT(LOGPIXELSY, 90),
      CONSTANT(TRANSPARENT, 1),
      CONSTANT(OPAQUE, 2),
      CONSTANT(ETO_OPAQUE, 0x2),
      CONSTANT(ETO_CLIPPED, 0x4),
      CONSTANT(CLR_INVALID, 0xFFFFFFFF),
      CONSTANT(SYSTEM_FONT, 13),
      CONSTANT(DEFAULT_GUI_FONT, 17),
      // The date-time picker
      CONSTANT(ICC_DATE_CLASSES, 0x100),
      CONSTANT(DTS_UPDOWN, 0x1),
      CONSTANT(DTS_SHOWNONE, 0x2),
      CONSTANT(DTS_SHORTDATEFORMAT, 0x0),
      CONSTANT(DTS_LONGDATEFORMAT, 0x4),
      CONSTANT(DTM_FIRST, 0x1000),
      CONSTANT(DTM_GETSYSTEMTIME, 0x1001),
      CONSTANT(DTM_SETSYSTEMTIME, 0x1002),
      CONSTANT(DTM_SETFORMATA, 0x1005),
      CONSTANT(GDT_ERROR, static_cast<unsigned long long>(-1)),
      CONSTANT(GDT_VALID, 0),
      CONSTANT(GDT_NONE, 1),
      CONSTANT(NM_SETFOCUS, 0xFFFFFFF9),
      CONSTANT(NM_KILLFOCUS, 0xFFFFFFF8),
      CONSTANT(DTN_DATETIMECHANGE, 0xFFFFFD09),
      CONSTANT(DTN_FIRST, 0xFFFFFD1C),
      CONSTANT(DTN_FIRST2, 0xFFFFFD0F),
      // Window styles and states, menus, message boxes and font resources
      CONSTANT(GWL_STYLE, static_cast<unsigned long long>(-16)),
      CONSTANT(WS_MAXIMIZEBOX, 0x10000),
      CONSTANT(WS_MINIMIZEBOX, 0x20000),
      CONSTANT(WS_BORDER, 0x800000),
      CONSTANT(WS_MAXIMIZE, 0x1000000),
      CONSTANT(WS_MINIMIZE, 0x20000000),
      CONSTANT(SW_HIDE, 0),
      CONSTANT(SW_SHOWNORMAL, 1),
      CONSTANT(SW_NORMAL, 1),
      CONSTANT(SW_SHOWMINIMIZED, 2),
      CONSTANT(SW_SHOWMAXIMIZED, 3),
      CONSTANT(SW_MAXIMIZE, 3),
      CONSTANT(SW_SHOWNOACTIVATE, 4),
      CONSTANT(SW_SHOW, 5),
      CONSTANT(SW_MINIMIZE, 6),
      CONSTANT(SW_SHOWMINNOACTIVE, 7),
      CONSTANT(SW_SHOWNA, 8),
      CONSTANT(SW_RESTORE, 9),
      CONSTANT(SW_SHOWDEFAULT, 10),
      CONSTANT(SW_FORCEMINIMIZE, 11),
      CONSTANT(MB_OK, 0x0),
      CONSTANT(MB_OKCANCEL, 0x1),
      CONSTANT(MB_ABORTRETRYIGNORE, 0x2),
      CONSTANT(MB_YESNOCANCEL, 0x3),
      CONSTANT(MB_YESNO, 0x4),
      CONSTANT(MB_RETRYCANCEL, 0x5),
      CONSTANT(MB_CANCELTRYCONTINUE, 0x6),
      CONSTANT(MB_ICONHAND, 0x10),
      CONSTANT(MB_ICONQUESTION, 0x20),
      CONSTANT(MB_ICONEXCLAMATION, 0x30),
      CONSTANT(MB_ICONASTERISK, 0x40),
      CONSTANT(MB_ICONERROR, 0x10),
      CONSTANT(MB_ICONSTOP, 0x10),
      CONSTANT(MB_ICONWARNING, 0x30),
      CONSTANT(MB_ICONINFORMATION, 0x40),
      CONSTANT(MB_DEFBUTTON1, 0x0),
      CONSTANT(MB_DEFBUTTON2, 0x100),
      CONSTANT(MB_DEFBUTTON3, 0x200),
      CONSTANT(MB_DEFBUTTON4, 0x300),
      CONSTANT(MB_APPLMODAL, 0x0),
      CONSTANT(MB_SYSTEMMODAL, 0x1000),
      CONSTANT(MB_TASKMODAL, 0x2000),
      CONSTANT(MB_HELP, 0x4000),
      CONSTANT(MB_TYPEMASK, 0xF),
      CONSTANT(MB_ICONMASK, 0xF0),
      CONSTANT(MB_DEFMASK, 0xF00),
      CONSTANT(IDOK, 1),
      CONSTANT(IDCANCEL, 2),
      CONSTANT(IDABORT, 3),
      CONSTANT(IDRETRY, 4),
      CONSTANT(IDIGNORE, 5),
      CONSTANT(IDYES, 6),
      CONSTANT(IDNO, 7),
      CONSTANT(IDTRYAGAIN, 10),
      CONSTANT(IDCONTINUE, 11),
      CONSTANT(FR_PRIVATE, 0x10),
      CONSTANT(FR_NOT_ENUM, 0x20),
      CONSTANT(ERROR_INVALID_WINDOW_HANDLE, 1400),
      CONSTANT(ERROR_INVALID_MENU_HANDLE, 1401),
      CONSTANT(ERROR_INVALID_INDEX, 1413),
      CONSTANT(ERROR_CHILD_WINDOW_MENU, 1436),
      CONSTANT(ERROR_INVALID_MSGBOX_STYLE, 1438),
  };
  for (const Constant& c : constants) EXPECT_EQ(c.value, c.windows) << c.name;
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(INVALID_HANDLE_VALUE), 0xFFFFFFFFul);
}

// The 32-bit Windows types.
static_assert(sizeof(BOOL) == 4 && sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4);
static_assert(sizeof(LONG) == 4 && sizeof(LONGLONG) == 8 && sizeof(UINT) == 4 && sizeof(WCHAR) == 2);
static_assert(sizeof(HANDLE) == 4 && sizeof(SIZE_T) == 4 && sizeof(ULONG_PTR) == 4 && sizeof(LONG_PTR) == 4);
static_assert(std::is_signed_v<LONG> && std::is_unsigned_v<DWORD> && std::is_unsigned_v<SIZE_T>);
static_assert(std::is_same_v<DWORD, unsigned long> && std::is_same_v<LONG, long>);
static_assert(std::is_same_v<HGLOBAL, HANDLE> && std::is_same_v<HMODULE, HINSTANCE>);

// The records, field by field.
static_assert(sizeof(FILETIME) == 8 && offsetof(FILETIME, dwHighDateTime) == 4);
static_assert(sizeof(LARGE_INTEGER) == 8 && offsetof(LARGE_INTEGER, u.HighPart) == 4);
static_assert(sizeof(SECURITY_ATTRIBUTES) == 12 && offsetof(SECURITY_ATTRIBUTES, bInheritHandle) == 8);
static_assert(sizeof(OVERLAPPED) == 20 && offsetof(OVERLAPPED, Offset) == 8 && offsetof(OVERLAPPED, hEvent) == 16);
static_assert(sizeof(WIN32_FIND_DATAA) == 320);
static_assert(offsetof(WIN32_FIND_DATAA, ftLastWriteTime) == 20 && offsetof(WIN32_FIND_DATAA, nFileSizeHigh) == 28);
static_assert(offsetof(WIN32_FIND_DATAA, nFileSizeLow) == 32 && offsetof(WIN32_FIND_DATAA, dwReserved0) == 36);
static_assert(offsetof(WIN32_FIND_DATAA, cFileName) == 44 && offsetof(WIN32_FIND_DATAA, cAlternateFileName) == 304);

static_assert(sizeof(SYSTEMTIME) == 16 && offsetof(SYSTEMTIME, wDay) == 6 && offsetof(SYSTEMTIME, wMilliseconds) == 14);
static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16 && offsetof(RECT, bottom) == 12);
static_assert(sizeof(CREATESTRUCTA) == 48 && offsetof(CREATESTRUCTA, hwndParent) == 12);
static_assert(offsetof(CREATESTRUCTA, style) == 32 && offsetof(CREATESTRUCTA, dwExStyle) == 44);
static_assert(sizeof(NMHDR) == 12 && offsetof(NMHDR, code) == 8);
static_assert(sizeof(NMDATETIMECHANGE) == 32 && offsetof(NMDATETIMECHANGE, dwFlags) == 12);
static_assert(offsetof(NMDATETIMECHANGE, st) == 16);
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8 && offsetof(INITCOMMONCONTROLSEX, dwICC) == 4);
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfWeight) == 16 && offsetof(LOGFONTA, lfCharSet) == 23);
static_assert(offsetof(LOGFONTA, lfOutPrecision) == 24 && offsetof(LOGFONTA, lfFaceName) == 28);

// Every function as Windows declares it, calling convention included.
#define SIGNATURE(function, type) \
  static_assert(std::is_same_v<decltype(&function), type>, #function " is declared as Windows declares it")
SIGNATURE(GetLastError, DWORD(WINAPI*)());
SIGNATURE(SetLastError, void(WINAPI*)(DWORD));
SIGNATURE(GlobalAlloc, HGLOBAL(WINAPI*)(UINT, SIZE_T));
SIGNATURE(GlobalReAlloc, HGLOBAL(WINAPI*)(HGLOBAL, SIZE_T, UINT));
SIGNATURE(GlobalLock, LPVOID(WINAPI*)(HGLOBAL));
SIGNATURE(GlobalUnlock, BOOL(WINAPI*)(HGLOBAL));
SIGNATURE(GlobalFree, HGLOBAL(WINAPI*)(HGLOBAL));
SIGNATURE(GlobalSize, SIZE_T(WINAPI*)(HGLOBAL));
SIGNATURE(CreateFileA, HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE));
SIGNATURE(CreateFileW, HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE));
SIGNATURE(ReadFile, BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED));
SIGNATURE(WriteFile, BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED));
SIGNATURE(SetFilePointer, DWORD(WINAPI*)(HANDLE, LONG, PLONG, DWORD));
SIGNATURE(SetEndOfFile, BOOL(WINAPI*)(HANDLE));
SIGNATURE(GetFileSize, DWORD(WINAPI*)(HANDLE, LPDWORD));
SIGNATURE(CloseHandle, BOOL(WINAPI*)(HANDLE));
SIGNATURE(GetFileAttributesA, DWORD(WINAPI*)(LPCSTR));
SIGNATURE(GetCompressedFileSizeA, DWORD(WINAPI*)(LPCSTR, LPDWORD));
SIGNATURE(FindFirstFileA, HANDLE(WINAPI*)(LPCSTR, LPWIN32_FIND_DATAA));
SIGNATURE(FindNextFileA, BOOL(WINAPI*)(HANDLE, LPWIN32_FIND_DATAA));
SIGNATURE(FindClose, BOOL(WINAPI*)(HANDLE));
SIGNATURE(GetTickCount, DWORD(WINAPI*)());
SIGNATURE(Sleep, void(WINAPI*)(DWORD));
SIGNATURE(LoadLibraryA, HMODULE(WINAPI*)(LPCSTR));
SIGNATURE(GetProcAddress, FARPROC(WINAPI*)(HMODULE, LPCSTR));
SIGNATURE(FreeLibrary, BOOL(WINAPI*)(HMODULE));
SIGNATURE(GetModuleHandleA, HMODULE(WINAPI*)(LPCSTR));
SIGNATURE(GetVersion, DWORD(WINAPI*)());
SIGNATURE(GetLocalTime, void(WINAPI*)(LPSYSTEMTIME));
SIGNATURE(MulDiv, int(WINAPI*)(int, int, int));
SIGNATURE(GetLocaleInfoA, int(WINAPI*)(LCID, LCTYPE, LPSTR, int));
SIGNATURE(GetWindowLongW, LONG(WINAPI*)(HWND, int));
SIGNATURE(SetWindowLongW, LONG(WINAPI*)(HWND, int, LONG));
SIGNATURE(SendMessageA, LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM));
SIGNATURE(CallWindowProcA, LRESULT(WINAPI*)(WNDPROC, HWND, UINT, WPARAM, LPARAM));
SIGNATURE(SetWindowPos, BOOL(WINAPI*)(HWND, HWND, int, int, int, int, UINT));
SIGNATURE(GetWindowRect, BOOL(WINAPI*)(HWND, LPRECT));
SIGNATURE(GetClientRect, BOOL(WINAPI*)(HWND, LPRECT));
SIGNATURE(EnableWindow, BOOL(WINAPI*)(HWND, BOOL));
SIGNATURE(IsWindowEnabled, BOOL(WINAPI*)(HWND));
SIGNATURE(SetFocus, HWND(WINAPI*)(HWND));
SIGNATURE(GetFocus, HWND(WINAPI*)());
SIGNATURE(GetDesktopWindow, HWND(WINAPI*)());
SIGNATURE(WindowFromDC, HWND(WINAPI*)(HDC));
SIGNATURE(CreateFontIndirectA, HFONT(WINAPI*)(const LOGFONTA*));
SIGNATURE(SetViewportOrgEx, BOOL(WINAPI*)(HDC, int, int, LPPOINT));
SIGNATURE(SetTextColor, COLORREF(WINAPI*)(HDC, COLORREF));
SIGNATURE(SetBkColor, COLORREF(WINAPI*)(HDC, COLORREF));
SIGNATURE(SetBkMode, int(WINAPI*)(HDC, int));
SIGNATURE(ExtTextOutA, BOOL(WINAPI*)(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*));
SIGNATURE(GetTextExtentPoint32A, BOOL(WINAPI*)(HDC, LPCSTR, int, LPSIZE));
SIGNATURE(GetStockObject, HGDIOBJ(WINAPI*)(int));
SIGNATURE(InitCommonControlsEx, BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*));

// Disk space, the time zone, standard handles, the mixer, the keyboard, the double-click
// time and the stock system font.
TEST(Declarations, MachineConstantsHaveWindowsValues) {
  const Constant constants[] = {
      CONSTANT(TIME_ZONE_ID_INVALID, 0xFFFFFFFF),
      CONSTANT(TIME_ZONE_ID_UNKNOWN, 0),
      CONSTANT(TIME_ZONE_ID_STANDARD, 1),
      CONSTANT(TIME_ZONE_ID_DAYLIGHT, 2),
      CONSTANT(STD_INPUT_HANDLE, 0xFFFFFFF6),
      CONSTANT(STD_OUTPUT_HANDLE, 0xFFFFFFF5),
      CONSTANT(STD_ERROR_HANDLE, 0xFFFFFFF4),
      CONSTANT(MMSYSERR_NOERROR, 0),
      CONSTANT(MMSYSERR_ERROR, 1),
      CONSTANT(MMSYSERR_BADDEVICEID, 2),
      CONSTANT(MMSYSERR_INVALHANDLE, 5),
      CONSTANT(MMSYSERR_NODRIVER, 6),
      CONSTANT(MMSYSERR_NOMEM, 7),
      CONSTANT(MMSYSERR_INVALFLAG, 10),
      CONSTANT(MMSYSERR_INVALPARAM, 11),
      CONSTANT(MIXERR_INVALLINE, 1024),
      CONSTANT(MIXERR_INVALCONTROL, 1025),
      CONSTANT(MIXERR_INVALVALUE, 1026),
      CONSTANT(MIXER_OBJECTF_MIXER, 0),
      CONSTANT(MIXER_OBJECTF_HMIXER, 0x80000000),
      CONSTANT(MIXER_GETLINEINFOF_DESTINATION, 0),
      CONSTANT(MIXER_GETLINEINFOF_LINEID, 2),
      CONSTANT(MIXER_GETLINEINFOF_COMPONENTTYPE, 3),
      CONSTANT(MIXER_GETLINECONTROLSF_ALL, 0),
      CONSTANT(MIXER_GETLINECONTROLSF_ONEBYID, 1),
      CONSTANT(MIXER_GETLINECONTROLSF_ONEBYTYPE, 2),
      CONSTANT(MIXER_GETCONTROLDETAILSF_VALUE, 0),
      CONSTANT(MIXER_SETCONTROLDETAILSF_VALUE, 0),
      CONSTANT(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 4),
      CONSTANT(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 7),
      CONSTANT(MIXERLINE_LINEF_ACTIVE, 1),
      CONSTANT(MIXERLINE_LINEF_SOURCE, 0x80000000),
      CONSTANT(MIXERCONTROL_CONTROLTYPE_VOLUME, 0x50030001),
      CONSTANT(MIXERCONTROL_CONTROLTYPE_MUTE, 0x20010002),
      CONSTANT(MIXERCONTROL_CONTROLF_UNIFORM, 1),
      CONSTANT(KL_NAMELENGTH, 9),
      CONSTANT(MAPVK_VK_TO_CHAR, 2),
      CONSTANT(VK_CANCEL, 0x03),
      CONSTANT(VK_BACK, 0x08),
      CONSTANT(VK_TAB, 0x09),
      CONSTANT(VK_RETURN, 0x0D),
      CONSTANT(VK_SHIFT, 0x10),
      CONSTANT(VK_ESCAPE, 0x1B),
      CONSTANT(VK_SPACE, 0x20),
      CONSTANT(VK_NUMPAD0, 0x60),
      CONSTANT(VK_MULTIPLY, 0x6A),
      CONSTANT(VK_DIVIDE, 0x6F),
      CONSTANT(VK_F1, 0x70),
      CONSTANT(VK_OEM_1, 0xBA),
      CONSTANT(VK_OEM_7, 0xDE),
      CONSTANT(VK_OEM_102, 0xE2),
      CONSTANT(SYSTEM_FONT, 13),
      CONSTANT(LF_FACESIZE, 32),
      CONSTANT(FW_BOLD, 700),
      CONSTANT(ANSI_CHARSET, 0),
      CONSTANT(VARIABLE_PITCH, 2),
      CONSTANT(FF_SWISS, 0x20),
  };
  for (const Constant& c : constants) EXPECT_EQ(c.value, c.windows) << c.name;
}

static_assert(sizeof(ULARGE_INTEGER) == 8 && offsetof(ULARGE_INTEGER, u.HighPart) == 4);
static_assert(sizeof(SYSTEMTIME) == 16 && offsetof(SYSTEMTIME, wDay) == 6 && offsetof(SYSTEMTIME, wMinute) == 10);
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172 && offsetof(TIME_ZONE_INFORMATION, StandardDate) == 68);
static_assert(offsetof(TIME_ZONE_INFORMATION, StandardBias) == 84);
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightName) == 88);
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightDate) == 152);
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightBias) == 168);
static_assert(sizeof(MIXERLINEA) == 168 && offsetof(MIXERLINEA, dwLineID) == 12);
static_assert(offsetof(MIXERLINEA, cControls) == 36);
static_assert(offsetof(MIXERLINEA, szName) == 56 && offsetof(MIXERLINEA, Target.szPname) == 136);
static_assert(sizeof(MIXERCONTROLA) == 148 && offsetof(MIXERCONTROLA, szName) == 36);
static_assert(offsetof(MIXERCONTROLA, Bounds) == 100 && offsetof(MIXERCONTROLA, Metrics) == 124);
static_assert(sizeof(MIXERLINECONTROLSA) == 24 && offsetof(MIXERLINECONTROLSA, pamxctrl) == 20);
static_assert(sizeof(MIXERCONTROLDETAILS) == 24 && offsetof(MIXERCONTROLDETAILS, paDetails) == 20);
static_assert(sizeof(MIXERCONTROLDETAILS_UNSIGNED) == 4 && sizeof(MIXERCONTROLDETAILS_BOOLEAN) == 4);
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfWeight) == 16 && offsetof(LOGFONTA, lfFaceName) == 28);
static_assert(std::is_same_v<MMRESULT, UINT>);

SIGNATURE(GetDiskFreeSpaceExA, BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER));
SIGNATURE(GetTimeZoneInformation, DWORD(WINAPI*)(LPTIME_ZONE_INFORMATION));
SIGNATURE(GetStdHandle, HANDLE(WINAPI*)(DWORD));
SIGNATURE(SetStdHandle, BOOL(WINAPI*)(DWORD, HANDLE));
SIGNATURE(mixerGetNumDevs, UINT(WINAPI*)());
SIGNATURE(mixerOpen, MMRESULT(WINAPI*)(LPHMIXER, UINT, DWORD_PTR, DWORD_PTR, DWORD));
SIGNATURE(mixerClose, MMRESULT(WINAPI*)(HMIXER));
SIGNATURE(mixerGetLineInfoA, MMRESULT(WINAPI*)(HMIXEROBJ, LPMIXERLINEA, DWORD));
SIGNATURE(mixerGetLineControlsA, MMRESULT(WINAPI*)(HMIXEROBJ, LPMIXERLINECONTROLSA, DWORD));
SIGNATURE(mixerGetControlDetailsA, MMRESULT(WINAPI*)(HMIXEROBJ, LPMIXERCONTROLDETAILS, DWORD));
SIGNATURE(mixerSetControlDetails, MMRESULT(WINAPI*)(HMIXEROBJ, LPMIXERCONTROLDETAILS, DWORD));
SIGNATURE(GetKeyboardLayout, HKL(WINAPI*)(DWORD));
SIGNATURE(GetKeyboardLayoutNameA, BOOL(WINAPI*)(LPSTR));
SIGNATURE(VkKeyScanA, SHORT(WINAPI*)(CHAR));
SIGNATURE(MapVirtualKeyA, UINT(WINAPI*)(UINT, UINT));
SIGNATURE(GetAsyncKeyState, SHORT(WINAPI*)(int));
SIGNATURE(GetDoubleClickTime, UINT(WINAPI*)());
SIGNATURE(SetDoubleClickTime, BOOL(WINAPI*)(UINT));
SIGNATURE(GetStockObject, HGDIOBJ(WINAPI*)(int));
SIGNATURE(GetObjectA, int(WINAPI*)(HANDLE, int, LPVOID));
SIGNATURE(RegisterClassA, ATOM(WINAPI*)(const WNDCLASSA*));
SIGNATURE(CreateWindowExA, HWND(WINAPI*)(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                                          LPVOID));
SIGNATURE(DestroyWindow, BOOL(WINAPI*)(HWND));
SIGNATURE(GetWindowLongA, LONG(WINAPI*)(HWND, int));
SIGNATURE(SetWindowLongA, LONG(WINAPI*)(HWND, int, LONG));
SIGNATURE(ShowWindow, BOOL(WINAPI*)(HWND, int));
SIGNATURE(IsIconic, BOOL(WINAPI*)(HWND));
SIGNATURE(IsZoomed, BOOL(WINAPI*)(HWND));
SIGNATURE(CreateMenu, HMENU(WINAPI*)());
SIGNATURE(DestroyMenu, BOOL(WINAPI*)(HMENU));
SIGNATURE(IsMenu, BOOL(WINAPI*)(HMENU));
SIGNATURE(GetMenu, HMENU(WINAPI*)(HWND));
SIGNATURE(SetMenu, BOOL(WINAPI*)(HWND, HMENU));
SIGNATURE(MessageBoxA, int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT));
SIGNATURE(AddFontResourceExA, int(WINAPI*)(LPCSTR, DWORD, PVOID));
SIGNATURE(RemoveFontResourceExA, BOOL(WINAPI*)(LPCSTR, DWORD, PVOID));

// The shell's special folders, the Windows directories and the sockets library's look-ups.
TEST(Declarations, FolderAndSocketConstantsHaveWindowsValues) {
  const Constant constants[] = {
      CONSTANT(CSIDL_PERSONAL, 0x05),
      CONSTANT(CSIDL_MYMUSIC, 0x0D),
      CONSTANT(CSIDL_MYVIDEO, 0x0E),
      CONSTANT(CSIDL_DESKTOPDIRECTORY, 0x10),
      CONSTANT(CSIDL_TEMPLATES, 0x15),
      CONSTANT(CSIDL_APPDATA, 0x1A),
      CONSTANT(CSIDL_LOCAL_APPDATA, 0x1C),
      CONSTANT(CSIDL_INTERNET_CACHE, 0x20),
      CONSTANT(CSIDL_COOKIES, 0x21),
      CONSTANT(CSIDL_HISTORY, 0x22),
      CONSTANT(CSIDL_COMMON_APPDATA, 0x23),
      CONSTANT(CSIDL_PROGRAM_FILES, 0x26),
      CONSTANT(CSIDL_MYPICTURES, 0x27),
      CONSTANT(CSIDL_COMMON_DOCUMENTS, 0x2E),
      CONSTANT(CSIDL_COMMON_ADMINTOOLS, 0x2F),
      CONSTANT(CSIDL_ADMINTOOLS, 0x30),
      CONSTANT(CSIDL_FLAG_DONT_VERIFY, 0x4000),
      CONSTANT(CSIDL_FLAG_CREATE, 0x8000),
      CONSTANT(CSIDL_FLAG_MASK, 0xFF00),
      CONSTANT(SHGFP_TYPE_CURRENT, 0),
      CONSTANT(SHGFP_TYPE_DEFAULT, 1),
      CONSTANT(S_OK, 0),
      // Failures are negative HRESULTs, widened with their sign.
      CONSTANT(E_INVALIDARG, 0xFFFFFFFF80070057),
      CONSTANT(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 0xFFFFFFFF80070002),
      CONSTANT(AF_INET, 2),
      CONSTANT(SOCKET_ERROR, static_cast<unsigned long long>(-1)),
      CONSTANT(WSADESCRIPTION_LEN, 256),
      CONSTANT(WSASYS_STATUS_LEN, 128),
      CONSTANT(WSABASEERR, 10000),
      CONSTANT(WSAEFAULT, 10014),
      CONSTANT(WSAEINVAL, 10022),
      CONSTANT(WSAEAFNOSUPPORT, 10047),
      CONSTANT(WSAENOBUFS, 10055),
      CONSTANT(WSAVERNOTSUPPORTED, 10092),
      CONSTANT(WSANOTINITIALISED, 10093),
      CONSTANT(WSAHOST_NOT_FOUND, 11001),
      CONSTANT(WSATRY_AGAIN, 11002),
      CONSTANT(WSANO_RECOVERY, 11003),
      CONSTANT(WSANO_DATA, 11004),
  };
  for (const Constant& c : constants) EXPECT_EQ(c.value, c.windows) << c.name;
}

static_assert(sizeof(WSADATA) == 400 && offsetof(WSADATA, szDescription) == 4);
static_assert(offsetof(WSADATA, szSystemStatus) == 261 && offsetof(WSADATA, iMaxSockets) == 390);
static_assert(offsetof(WSADATA, iMaxUdpDg) == 392 && offsetof(WSADATA, lpVendorInfo) == 396);
static_assert(sizeof(hostent) == 16 && offsetof(hostent, h_aliases) == 4 && offsetof(hostent, h_addrtype) == 8);
static_assert(offsetof(hostent, h_length) == 10 && offsetof(hostent, h_addr_list) == 12);
static_assert(std::is_same_v<decltype(hostent::h_addrtype), short>);
static_assert(std::is_same_v<decltype(hostent::h_length), short>);

SIGNATURE(SHGetFolderPathA, HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR));
SIGNATURE(SHGetFolderPathW, HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR));
SIGNATURE(GetWindowsDirectoryA, UINT(WINAPI*)(LPSTR, UINT));
SIGNATURE(GetSystemDirectoryA, UINT(WINAPI*)(LPSTR, UINT));
SIGNATURE(WSAStartup, int(WINAPI*)(WORD, LPWSADATA));
SIGNATURE(WSACleanup, int(WINAPI*)());
SIGNATURE(gethostbyname, hostent*(WINAPI*)(const char*));
SIGNATURE(gethostbyaddr, hostent*(WINAPI*)(const char*, int, int));

// The display: its modes and settings, the screen's capabilities, the gamma ramp and the
// cursor.
TEST(Declarations, DisplayConstantsHaveWindowsValues) {
  const Constant constants[] = {
      CONSTANT(DM_BITSPERPEL, 0x40000),
      CONSTANT(DM_PELSWIDTH, 0x80000),
      CONSTANT(DM_PELSHEIGHT, 0x100000),
      CONSTANT(DM_DISPLAYFLAGS, 0x200000),
      CONSTANT(DM_DISPLAYFREQUENCY, 0x400000),
      CONSTANT(ENUM_CURRENT_SETTINGS, 0xFFFFFFFF),
      CONSTANT(ENUM_REGISTRY_SETTINGS, 0xFFFFFFFE),
      CONSTANT(CDS_UPDATEREGISTRY, 0x1),
      CONSTANT(CDS_TEST, 0x2),
      CONSTANT(CDS_FULLSCREEN, 0x4),
      CONSTANT(DISP_CHANGE_SUCCESSFUL, 0),
      CONSTANT(DISP_CHANGE_RESTART, 1),
      CONSTANT(DISP_CHANGE_FAILED, static_cast<unsigned long long>(-1)),
      CONSTANT(DISP_CHANGE_BADMODE, static_cast<unsigned long long>(-2)),
      CONSTANT(DISP_CHANGE_NOTUPDATED, static_cast<unsigned long long>(-3)),
      CONSTANT(DISP_CHANGE_BADFLAGS, static_cast<unsigned long long>(-4)),
      CONSTANT(DISP_CHANGE_BADPARAM, static_cast<unsigned long long>(-5)),
      CONSTANT(HORZRES, 8),
      CONSTANT(VERTRES, 10),
      CONSTANT(BITSPIXEL, 12),
      CONSTANT(PLANES, 14),
      CONSTANT(VREFRESH, 116),
  };
  for (const Constant& c : constants) EXPECT_EQ(c.value, c.windows) << c.name;
}

static_assert(sizeof(DEVMODEA) == 156 && offsetof(DEVMODEA, dmSize) == 36 && offsetof(DEVMODEA, dmFields) == 40);
static_assert(offsetof(DEVMODEA, dmBitsPerPel) == 104 && offsetof(DEVMODEA, dmPelsWidth) == 108);
static_assert(offsetof(DEVMODEA, dmPelsHeight) == 112 && offsetof(DEVMODEA, dmDisplayFlags) == 116);
static_assert(offsetof(DEVMODEA, dmDisplayFrequency) == 120 && offsetof(DEVMODEA, dmPanningWidth) == 148);

SIGNATURE(EnumDisplaySettingsA, BOOL(WINAPI*)(LPCSTR, DWORD, DEVMODEA*));
SIGNATURE(ChangeDisplaySettingsA, LONG(WINAPI*)(DEVMODEA*, DWORD));
SIGNATURE(GetDC, HDC(WINAPI*)(HWND));
SIGNATURE(ReleaseDC, int(WINAPI*)(HWND, HDC));
SIGNATURE(GetDeviceCaps, int(WINAPI*)(HDC, int));
SIGNATURE(GetDeviceGammaRamp, BOOL(WINAPI*)(HDC, LPVOID));
SIGNATURE(SetDeviceGammaRamp, BOOL(WINAPI*)(HDC, LPVOID));
SIGNATURE(ShowCursor, int(WINAPI*)(BOOL));

// Icons, the shell's file information and the bitmaps icons are made of.
TEST(Declarations, IconConstantsHaveWindowsValues) {
  const Constant constants[] = {
      CONSTANT(SHGFI_LARGEICON, 0x0),
      CONSTANT(SHGFI_SMALLICON, 0x1),
      CONSTANT(SHGFI_OPENICON, 0x2),
      CONSTANT(SHGFI_SHELLICONSIZE, 0x4),
      CONSTANT(SHGFI_ICON, 0x100),
      CONSTANT(SHGFI_DISPLAYNAME, 0x200),
      CONSTANT(SHGFI_TYPENAME, 0x400),
      CONSTANT(DI_MASK, 0x1),
      CONSTANT(DI_IMAGE, 0x2),
      CONSTANT(DI_NORMAL, 0x3),
      CONSTANT(DI_COMPAT, 0x4),
      CONSTANT(DI_DEFAULTSIZE, 0x8),
      CONSTANT(DI_NOMIRROR, 0x10),
      CONSTANT(BI_RGB, 0),
      CONSTANT(DIB_RGB_COLORS, 0),
      CONSTANT(SRCCOPY, 0x00CC0020),
      CONSTANT(ERROR_INVALID_CURSOR_HANDLE, 1402),
  };
  for (const Constant& c : constants) EXPECT_EQ(c.value, c.windows) << c.name;
}

static_assert(sizeof(SHFILEINFOA) == 352 && offsetof(SHFILEINFOA, iIcon) == 4);
static_assert(offsetof(SHFILEINFOA, dwAttributes) == 8 && offsetof(SHFILEINFOA, szDisplayName) == 12);
static_assert(offsetof(SHFILEINFOA, szTypeName) == 272);
static_assert(sizeof(ICONINFO) == 20 && offsetof(ICONINFO, xHotspot) == 4 && offsetof(ICONINFO, yHotspot) == 8);
static_assert(offsetof(ICONINFO, hbmMask) == 12 && offsetof(ICONINFO, hbmColor) == 16);
static_assert(sizeof(BITMAPINFOHEADER) == 40 && offsetof(BITMAPINFOHEADER, biWidth) == 4);
static_assert(offsetof(BITMAPINFOHEADER, biPlanes) == 12 && offsetof(BITMAPINFOHEADER, biBitCount) == 14);
static_assert(offsetof(BITMAPINFOHEADER, biCompression) == 16 && offsetof(BITMAPINFOHEADER, biClrImportant) == 36);
static_assert(sizeof(BITMAPINFO) == 44 && offsetof(BITMAPINFO, bmiColors) == 40);
static_assert(sizeof(BITMAP) == 24 && offsetof(BITMAP, bmWidthBytes) == 12 && offsetof(BITMAP, bmPlanes) == 16);
static_assert(offsetof(BITMAP, bmBitsPixel) == 18 && offsetof(BITMAP, bmBits) == 20);
static_assert(sizeof(DIBSECTION) == 84 && offsetof(DIBSECTION, dsBmih) == 24);
static_assert(offsetof(DIBSECTION, dsBitfields) == 64 && offsetof(DIBSECTION, dshSection) == 76);
static_assert(offsetof(DIBSECTION, dsOffset) == 80);

SIGNATURE(SHGetFileInfoA, DWORD_PTR(WINAPI*)(LPCSTR, DWORD, SHFILEINFOA*, UINT, UINT));
SIGNATURE(ExtractIconA, HICON(WINAPI*)(HINSTANCE, LPCSTR, UINT));
SIGNATURE(DrawIconEx, BOOL(WINAPI*)(HDC, int, int, HICON, int, int, UINT, HBRUSH, UINT));
SIGNATURE(DrawIcon, BOOL(WINAPI*)(HDC, int, int, HICON));
SIGNATURE(DestroyIcon, BOOL(WINAPI*)(HICON));
SIGNATURE(CreateIconIndirect, HICON(WINAPI*)(PICONINFO));
SIGNATURE(GetIconInfo, BOOL(WINAPI*)(HICON, PICONINFO));
SIGNATURE(CreateDIBSection, HBITMAP(WINAPI*)(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD));
SIGNATURE(StretchDIBits, int(WINAPI*)(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT,
                                      DWORD));

}  // namespace
