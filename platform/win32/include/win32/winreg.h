// The advapi32 subset: the registry, as a program reads (and a test writes) it.
#pragma once

#include "win32/types.h"

#define WINADVAPI __attribute__((visibility("default")))

// An HKEY converts silently to HANDLE, so CloseHandle would accept it; opened keys are closed with
// RegCloseKey.
WIN32_DECLARE_HANDLE(HKEY);
typedef HKEY* PHKEY;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
typedef LONG LSTATUS;

// The predefined keys.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000ul)
// Fixed numbers cast to handles, usable without opening and never to be dereferenced.
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001ul)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002ul)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003ul)

// Access rights.
#define KEY_QUERY_VALUE 0x0001ul
#define KEY_SET_VALUE 0x0002ul
#define KEY_CREATE_SUB_KEY 0x0004ul
#define KEY_ENUMERATE_SUB_KEYS 0x0008ul
#define KEY_NOTIFY 0x0010ul
// These two bits pick the 64-bit or 32-bit registry view; they grant nothing and are not part of
// KEY_ALL_ACCESS.
#define KEY_WOW64_64KEY 0x0100ul
#define KEY_WOW64_32KEY 0x0200ul
// 0x20000 | query (1) | enumerate (8) | notify (0x10) = 0x20019.
#define KEY_READ 0x20019ul
#define KEY_WRITE 0x20006ul
#define KEY_ALL_ACCESS 0xF003Ful

// Value types.
#define REG_NONE 0ul
#define REG_SZ 1ul
#define REG_EXPAND_SZ 2ul
#define REG_BINARY 3ul
#define REG_DWORD 4ul
#define REG_MULTI_SZ 7ul

#define REG_OPTION_NON_VOLATILE 0x0ul
#define REG_CREATED_NEW_KEY 0x1ul
#define REG_OPENED_EXISTING_KEY 0x2ul

extern "C" {

WINADVAPI LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                       PHKEY phkResult);
// lpcbData goes in as the buffer size in bytes and comes back as the data's size; a null lpData
// asks for the size alone. Stored strings may lack their terminating null.
WINADVAPI LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                          LPBYTE lpData, LPDWORD lpcbData);
WINADVAPI LSTATUS WINAPI RegCloseKey(HKEY hKey);
WINADVAPI LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                                         REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                                         PHKEY phkResult, LPDWORD lpdwDisposition);
// For string types cbData counts the terminating null, so "abc" is 4 bytes.
WINADVAPI LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                        const BYTE* lpData, DWORD cbData);
WINADVAPI LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
WINADVAPI LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);

}  // extern "C"
