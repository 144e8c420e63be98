/*
 * Exposes the shared last-error code through two plain forwarding calls.
 */
#include "common/errors.h"

extern "C" {

DWORD WINAPI GetLastError(void) { return win32::lastError(); }

void WINAPI SetLastError(DWORD dwErrCode) { win32::setLastError(dwErrCode); }

}  // extern "C"
