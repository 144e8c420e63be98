// Basic Windows types of the 32-bit Windows ABI, as the plug-ins see them.
#pragma once

#ifndef __cplusplus
#error "These Windows declarations are for C++ only"
#endif

#if !defined(__i386__)
#error "The Win32 substitute is built for i386 (-m32) only"
#endif

// The Windows calling convention of every system function.
#define WINAPI __attribute__((stdcall))
// The called function pops its own arguments, so a callback with parameters defined without this
// macro leaves the stack pointer wrong when the system calls it.
#define CALLBACK __attribute__((stdcall))
// Marks the functions exported by the substitute's shared library.
#define WINBASEAPI __attribute__((visibility("default")))

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// long is 4 bytes here only because the build is i386; a 64-bit Linux build would make it 8 and
// change the record layouts below.
typedef unsigned long DWORD;
typedef long LONG;
typedef long long LONGLONG;
typedef unsigned long long ULONGLONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
// wchar_t is 4 bytes on Linux, so wide text is written with u"..." literals, not L"...".
typedef char16_t WCHAR;
typedef unsigned long ULONG_PTR;
typedef unsigned int UINT_PTR;
typedef long LONG_PTR;
typedef int INT_PTR;
typedef unsigned int UINT_PTR;
typedef ULONG_PTR SIZE_T;

typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BOOL* LPBOOL;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* PLONG;
typedef LONG* LPLONG;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

typedef LONG HRESULT;

typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE HGLOBAL;

// Handles of their own type, so that one kind cannot be passed for another.
#define WIN32_DECLARE_HANDLE(name) \
  struct name##__;                 \
  typedef struct name##__* name
// HINSTANCE becomes a pointer to the never-defined struct HINSTANCE__, so passing an HDC for it
// does not compile, though either still converts to a plain HANDLE.
WIN32_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
WIN32_DECLARE_HANDLE(HDC);

// Cast to the function's real signature, stdcall included, before a call with arguments; in C++
// the empty list means none.
typedef INT_PTR(WINAPI* FARPROC)();

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFul

// The BYTE casts drop higher bits, and the shift binds tighter than the OR: MAKEWORD(0x34, 0x12)
// is 0x34 | 0x1200 = 0x1234.
#define MAKEWORD(low, high) ((WORD)(((BYTE)(low)) | ((WORD)((BYTE)(high))) << 8))
#define LOBYTE(w) ((BYTE)((w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((w) >> 8) & 0xFF))

static_assert(sizeof(WORD) == 2 && sizeof(DWORD) == 4 && sizeof(LONG) == 4, "Win32 integer sizes");
static_assert(sizeof(WCHAR) == 2, "WCHAR is a 16-bit UTF-16 code unit");
static_assert(sizeof(HANDLE) == 4 && sizeof(SIZE_T) == 4, "32-bit handles and sizes");

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

// Low half first matches little-endian i386, so the halves and QuadPart view one value: -2 reads
// as LowPart 0xFFFFFFFE and HighPart -1.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

static_assert(sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16, "point, size and rectangle records");
static_assert(sizeof(FILETIME) == 8 && sizeof(LARGE_INTEGER) == 8, "64-bit records");
static_assert(sizeof(OVERLAPPED) == 20, "OVERLAPPED layout");

typedef short SHORT;
typedef ULONG_PTR DWORD_PTR;

// Unlike in LARGE_INTEGER, the high half is unsigned. A FILETIME joined through it with low half 2
// and high half 1 gives 0x100000002.
typedef union _ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

static_assert(sizeof(ULARGE_INTEGER) == 8, "64-bit records");
