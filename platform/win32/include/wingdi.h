// The GDI subset: font resources, bitmaps and memory device contexts, the display-mode
// record, device capabilities and gamma ramps.
#pragma once

#include <stddef.h>

#include "win32/types.h"

// AddFontResourceExA / RemoveFontResourceExA: only this process sees the fonts; they are
// not enumerated.
#define FR_PRIVATE 0x10
#define FR_NOT_ENUM 0x20

typedef void* HGDIOBJ;
WIN32_DECLARE_HANDLE(HBITMAP);

typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows run bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

// What GetObjectA reports of a bitmap.
typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // a device-independent bitmap's pixels; null for the others
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *PDIBSECTION, *LPDIBSECTION;

static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(BITMAP) == 24, "BITMAP is 24 bytes");
static_assert(sizeof(DIBSECTION) == 84, "DIBSECTION is 84 bytes");
static_assert(offsetof(DIBSECTION, dsBmih) == 24, "DIBSECTION layout");

#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define SRCCOPY 0x00CC0020

extern "C" {
WINBASEAPI int WINAPI AddFontResourceExA(LPCSTR name, DWORD fl, PVOID res);
WINBASEAPI BOOL WINAPI RemoveFontResourceExA(LPCSTR name, DWORD fl, PVOID pdv);

// Bitmaps
WINBASEAPI HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                           HANDLE hSection, DWORD offset);
WINBASEAPI HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
WINBASEAPI int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
WINBASEAPI BOOL WINAPI DeleteObject(HGDIOBJ ho);
WINBASEAPI BOOL WINAPI GdiFlush(void);
WINBASEAPI int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                                    int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                                    UINT iUsage, DWORD rop);

// Memory device contexts
WINBASEAPI HDC WINAPI CreateCompatibleDC(HDC hdc);
WINBASEAPI BOOL WINAPI DeleteDC(HDC hdc);
WINBASEAPI HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
}  // extern "C"

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

// A device mode. Callers set dmSize to the size of the form they pass (older forms end
// before the ICM or panning fields); the system reads and writes no further than that.
typedef struct _devicemodeA {
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  union {
    struct {
      short dmOrientation;
      short dmPaperSize;
      short dmPaperLength;
      short dmPaperWidth;
      short dmScale;
      short dmCopies;
      short dmDefaultSource;
      short dmPrintQuality;
    };
    struct {
      POINTL dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
} DEVMODEA, *PDEVMODEA, *LPDEVMODEA;

static_assert(sizeof(DEVMODEA) == 156, "DEVMODEA is 156 bytes");
static_assert(offsetof(DEVMODEA, dmSize) == 36, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmFields) == 40, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmColor) == 60, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmFormName) == 70, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmBitsPerPel) == 104, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmPelsWidth) == 108, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmPelsHeight) == 112, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmDisplayFrequency) == 120, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmICMMethod) == 124, "DEVMODEA layout");
static_assert(offsetof(DEVMODEA, dmPanningWidth) == 148, "DEVMODEA layout");

// dmFields: which members of a device mode are set.
#define DM_BITSPERPEL 0x00040000ul
#define DM_PELSWIDTH 0x00080000ul
#define DM_PELSHEIGHT 0x00100000ul
#define DM_DISPLAYFLAGS 0x00200000ul
#define DM_DISPLAYFREQUENCY 0x00400000ul

// GetDeviceCaps indexes.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define VREFRESH 116

extern "C" {

// Device capabilities and gamma ramps
WINBASEAPI int WINAPI GetDeviceCaps(HDC hdc, int index);
// A gamma ramp is 3 x 256 WORDs: red, then green, then blue.
WINBASEAPI BOOL WINAPI GetDeviceGammaRamp(HDC hdc, LPVOID lpRamp);
WINBASEAPI BOOL WINAPI SetDeviceGammaRamp(HDC hdc, LPVOID lpRamp);

}  // extern "C"

// Fonts: a font object is made from a logical font, selected into device contexts and
// deleted with DeleteObject; GetObjectA reads a font's LOGFONTA back, a stock font's too.
WIN32_DECLARE_HANDLE(HFONT);

#define LF_FACESIZE 32

typedef struct tagLOGFONTA {
  LONG lfHeight;  // below 0: the character height in logical units; above 0: the cell height
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;

static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");
static_assert(offsetof(LOGFONTA, lfFaceName) == 28, "LOGFONTA layout");

#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4

#define TRANSPARENT 1
#define OPAQUE 2
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define CLR_INVALID 0xFFFFFFFF

#define VARIABLE_PITCH 2
#define FF_SWISS 0x20

// Stock objects: the system font and the dialog font are answered; other indexes give NULL.
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// GetDeviceCaps: the screen's dots per inch across and down.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

extern "C" {

WINBASEAPI HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf);

// Moves where logical (0, 0) falls on the device; lppt, when not null, gets the origin before.
WINBASEAPI BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);

// Text: drawn at (x, y), its top left, in the text colour with the selected font; in the
// OPAQUE background mode its cells are filled with the background colour first.
WINBASEAPI COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
WINBASEAPI COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
WINBASEAPI int WINAPI SetBkMode(HDC hdc, int mode);
// ETO_OPAQUE fills lprect with the background colour; ETO_CLIPPED keeps the text inside it.
WINBASEAPI BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                                   const INT* lpDx);
WINBASEAPI BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
WINBASEAPI HGDIOBJ WINAPI GetStockObject(int i);

}  // extern "C"
