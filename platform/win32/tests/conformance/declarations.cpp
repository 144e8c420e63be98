// The declarations themselves: every constant, type and record our Win32 headers give,
// with Windows' values and layouts. Built against our headers and against mingw-w64's,
// a difference between the two shows here.
#include <cstddef>
#include <type_traits>

#include "conformance.h"

namespace {

// One row of a table: the constant's name for the message, the value the header gives, and the
// value expected, both widened to 64 bits.
struct Constant {
  const char* name;
  unsigned long long value;
  unsigned long long windows;
};

// `#name` keeps the constant's own spelling, as an operand of # is not expanded first. The cast
// extends the sign: a constant defined as the int -4 becomes 0xFFFFFFFFFFFFFFFC, while an unsigned
// 32-bit 0xFFFFFFF9 stays as it is. The expected value therefore has to be written with the same
// signedness.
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
      CONSTANT(ERROR_DIRECTORY, 267),
      CONSTANT(ERROR_NOACCESS, 998),
      CONSTANT(ERROR_INTERNAL_ERROR, 1359),
      CONSTANT(ERROR_CANT_RESOLVE_FILENAME, 1921),
  };
  for (const Constant& c : constants) EXPECT_EQ(c.value, c.windows) << c.name;
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(INVALID_HANDLE_VALUE), 0xFFFFFFFFul);
}

// The 32-bit Windows types.
static_assert(sizeof(BOOL) == 4 && sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4);
// These hold only for a 32-bit target: on 64-bit Linux long has 8 bytes. WCHAR needs two bytes
// even where the compiler's wchar_t has four, or the wide calls would misread their strings.
static_assert(sizeof(LONG) == 4 && sizeof(LONGLONG) == 8 && sizeof(UINT) == 4 && sizeof(WCHAR) == 2);
// Handles and the pointer-sized integers are as wide as a pointer, and the record offsets below
// depend on that.
static_assert(sizeof(HANDLE) == 4 && sizeof(SIZE_T) == 4 && sizeof(ULONG_PTR) == 4 && sizeof(LONG_PTR) == 4);
// Size alone does not show the sign. LONG has to carry negative distances, and DWORD has to
// compare equal to 0xFFFFFFFF.
static_assert(std::is_signed_v<LONG> && std::is_unsigned_v<DWORD> && std::is_unsigned_v<SIZE_T>);
// An int of the same size would not do: long and int are distinct types in C++, so overloads,
// templates and the SIGNATURE checks below would see a difference.
static_assert(std::is_same_v<DWORD, unsigned long> && std::is_same_v<LONG, long>);
// Programs pass one for the other without a cast, which compiles only while each pair is a single
// type.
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

}  // namespace
