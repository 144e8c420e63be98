// The shell's file information and icons (SHELL32).
#pragma once

#include "win32/types.h"
#include "winuser.h"

typedef ULONG_PTR DWORD_PTR;

// What SHGetFileInfoA reports of a file.
typedef struct _SHFILEINFOA {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  CHAR szDisplayName[MAX_PATH];
  CHAR szTypeName[80];
} SHFILEINFOA;

static_assert(sizeof(SHFILEINFOA) == 352, "SHFILEINFOA is 352 bytes");

// SHGetFileInfoA: the icon, at the shell's large (32 x 32) or small (16 x 16) size, a
// folder's open, the shell's size; the name shown and the type's name.
#define SHGFI_LARGEICON 0x00000000
#define SHGFI_SMALLICON 0x00000001
#define SHGFI_OPENICON 0x00000002
#define SHGFI_SHELLICONSIZE 0x00000004
#define SHGFI_ICON 0x00000100
#define SHGFI_DISPLAYNAME 0x00000200
#define SHGFI_TYPENAME 0x00000400

extern "C" {
WINBASEAPI DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFOA* psfi,
                                           UINT cbFileInfo, UINT uFlags);
WINBASEAPI HICON WINAPI ExtractIconA(HINSTANCE hInst, LPCSTR pszExeFileName, UINT nIconIndex);
}  // extern "C"
