// The VERSION library: version information of module files.
#pragma once

#include "win32/types.h"

#define WINVERAPI __attribute__((visibility("default")))

typedef UINT* PUINT;

#define VS_FFI_SIGNATURE 0xFEEF04BDul

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  // Major version in the high word, minor in the low: 5.1 is 0x00050001.
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO layout");

extern "C" {

// Called first: its result sizes the buffer for GetFileVersionInfoA, and 0 means failure.
WINVERAPI DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
WINVERAPI BOOL WINAPI GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// The answer points into pBlock, so it is not freed and lasts only as long as that block; the
// sub-block "\" yields the VS_FIXEDFILEINFO.
WINVERAPI BOOL WINAPI VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);

}  // extern "C"
