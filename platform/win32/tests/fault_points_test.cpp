// The fault points of kernel32's failable functions and of the other libraries' (user32's
// are in user32_control_test.cpp), short writes, listings broken off part-way and the
// GlobalAlloc call count: what sweeps arm, answered as Windows answers those failures.
#include <stdexcept>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winsock.h>

#include <win32_test_folders.h>
#include <win32_test_fonts.h>

#include "test_support.h"

namespace {

using FaultPoints = Win32Test;

HANDLE openFile(const std::string& path, DWORD access, DWORD disposition = OPEN_EXISTING) {
  return CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// One failable function: a call of it that works, given a file of 8 bytes to use.
struct Failable {
  const char* function;
  bool (*works)(const std::string& file);
  DWORD usualError;
};

bool Opens(const std::string& file) {
  HANDLE handle = openFile(file, GENERIC_READ);
  return handle != INVALID_HANDLE_VALUE && CloseHandle(handle);
}
bool OpensWide(const std::string& file) {
  const std::wstring wide(file.begin(), file.end());
  std::u16string path(wide.begin(), wide.end());
  HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle != INVALID_HANDLE_VALUE && CloseHandle(handle);
}

// Runs `step` on the file opened for reading and writing; closes it whatever happens.
template <class Step>
bool WithFile(const std::string& file, Step step) {
  win32test::failCall("CreateFileA", 0);
  HANDLE handle = openFile(file, GENERIC_READ | GENERIC_WRITE);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool worked = step(handle);
  CloseHandle(handle);
  return worked;
}

bool Reads(const std::string& file) {
  return WithFile(file, [](HANDLE h) {
    char bytes[8];
    DWORD read = 99;
    return ReadFile(h, bytes, sizeof bytes, &read, nullptr) && read == 8;
  });
}
bool Writes(const std::string& file) {
  return WithFile(file, [](HANDLE h) {
    DWORD written = 99;
    return WriteFile(h, "12345678", 8, &written, nullptr) && written == 8;
  });
}
bool Moves(const std::string& file) {
  return WithFile(file, [](HANDLE h) { return SetFilePointer(h, 2, nullptr, FILE_BEGIN) == 2; });
}
bool Cuts(const std::string& file) {
  return WithFile(file, [](HANDLE h) { return SetFilePointer(h, 8, nullptr, FILE_BEGIN) == 8 && SetEndOfFile(h); });
}
bool Sizes(const std::string& file) {
  return WithFile(file, [](HANDLE h) { return GetFileSize(h, nullptr) == 8; });
}
bool Closes(const std::string& file) {
  HANDLE handle = openFile(file, GENERIC_READ);
  const bool closed = CloseHandle(handle) != FALSE;
  const DWORD error = GetLastError();
  // Failed or not, the handle is gone.
  EXPECT_FALSE(CloseHandle(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(error);
  return closed;
}
bool HasAttributes(const std::string& file) { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; }
bool HasCompressedSize(const std::string& file) { return GetCompressedFileSizeA(file.c_str(), nullptr) == 8; }
bool LoadsKernel32(const std::string&) {
  HMODULE module = LoadLibraryA("KERNEL32");
  return module != nullptr && FreeLibrary(module);
}
bool LocksABlock(const std::string&) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  const bool locked = GlobalLock(block) != nullptr;
  if (locked) GlobalUnlock(block);
  GlobalFree(block);
  return locked;
}
bool Lists(const std::string& file) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(file.c_str(), &data);
  return search != INVALID_HANDLE_VALUE && FindClose(search);
}
bool ListsOn(const std::string& file) {
  win32test::failCall("FindFirstFileA", 0);
  WIN32_FIND_DATAA data;
  const std::string pattern = file.substr(0, file.rfind('/')) + "/*";
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  const bool next = FindNextFileA(search, &data) != FALSE;
  FindClose(search);
  return next;
}
bool TellsFreeSpace(const std::string& file) {
  ULARGE_INTEGER available;
  return GetDiskFreeSpaceExA(file.substr(0, file.rfind('/')).c_str(), &available, nullptr, nullptr) != FALSE;
}
bool TellsTheZone(const std::string&) {
  TIME_ZONE_INFORMATION zone;
  return GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
}
bool FindsAFolder(const std::string&) {
  char path[MAX_PATH];
  return SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path));
}
bool FindsAFolderWide(const std::string&) {
  WCHAR path[MAX_PATH];
  return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path));
}
bool DescribesAFile(const std::string& file) {
  SHFILEINFOA info;
  return SHGetFileInfoA(file.c_str(), 0, &info, sizeof info, 0) != 0;
}
bool MakesAFont(const std::string&) {
  LOGFONTA description{};
  HFONT font = CreateFontIndirectA(&description);
  return font != nullptr && DeleteObject(font);
}
bool AddsAFont(const std::string&) {
  return AddFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr) > 0 &&
         RemoveFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr);
}
// A removal that fails leaves the font active.
bool RemovesAFont(const std::string&) {
  const unsigned before = win32test::fontActivations(KZV_TRUETYPE_FONT, true);
  if (AddFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr) <= 0) return false;
  const bool removed = RemoveFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr) != FALSE;
  EXPECT_EQ(win32test::fontActivations(KZV_TRUETYPE_FONT, true), removed ? before : before + 1);
  return removed;
}
bool StartsCommonControls(const std::string&) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
  return InitCommonControlsEx(&controls) != FALSE;
}
bool FindsLocalhost(const std::string&) { return gethostbyname("localhost") != nullptr; }
bool FindsLoopback(const std::string&) {
  const char loopback[4] = {127, 0, 0, 1};
  return gethostbyaddr(loopback, 4, AF_INET) != nullptr;
}

const Failable kFailable[] = {
    {"CreateFileA", Opens, ERROR_ACCESS_DENIED},
    {"CreateFileW", OpensWide, ERROR_ACCESS_DENIED},
    {"ReadFile", Reads, ERROR_READ_FAULT},
    {"WriteFile", Writes, ERROR_WRITE_FAULT},
    {"SetFilePointer", Moves, ERROR_SEEK},
    {"SetEndOfFile", Cuts, ERROR_DISK_FULL},
    {"GetFileSize", Sizes, ERROR_READ_FAULT},
    {"GetFileAttributesA", HasAttributes, ERROR_ACCESS_DENIED},
    {"GetCompressedFileSizeA", HasCompressedSize, ERROR_ACCESS_DENIED},
    {"CloseHandle", Closes, ERROR_WRITE_FAULT},
    {"LoadLibraryA", LoadsKernel32, ERROR_NOT_ENOUGH_MEMORY},
    {"GlobalLock", LocksABlock, ERROR_DISCARDED},
    {"FindFirstFileA", Lists, ERROR_ACCESS_DENIED},
    {"FindNextFileA", ListsOn, ERROR_READ_FAULT},
    {"GetDiskFreeSpaceExA", TellsFreeSpace, ERROR_NOT_READY},
    {"GetTimeZoneInformation", TellsTheZone, ERROR_NOT_ENOUGH_MEMORY},
    {"SHGetFolderPathA", FindsAFolder, ERROR_NOT_ENOUGH_MEMORY},
    {"SHGetFolderPathW", FindsAFolderWide, ERROR_NOT_ENOUGH_MEMORY},
    {"SHGetFileInfoA", DescribesAFile, ERROR_NOT_ENOUGH_MEMORY},
    {"CreateFontIndirectA", MakesAFont, ERROR_NOT_ENOUGH_MEMORY},
    {"AddFontResourceExA", AddsAFont, ERROR_NOT_ENOUGH_MEMORY},
    {"RemoveFontResourceExA", RemovesAFont, ERROR_NOT_ENOUGH_MEMORY},
    {"InitCommonControlsEx", StartsCommonControls, ERROR_NOT_ENOUGH_MEMORY},
    {"gethostbyname", FindsLocalhost, WSANO_RECOVERY},
    {"gethostbyaddr", FindsLoopback, WSANO_RECOVERY},
};

TEST_F(FaultPoints, EachFailableFunctionFailsWhenArmedWithItsUsualError) {
  WSADATA sockets;
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &sockets), 0);
  const std::string file = temp / "eight.bin";
  writeFile(file, "abcdefgh");
  win32test::setShellFolder(CSIDL_PERSONAL, temp.path());
  for (const Failable& c : kFailable) {
    // The first call works, the second fails with the usual error, the third works again.
    EXPECT_TRUE(c.works(file)) << c.function;
    win32test::failCall(c.function, 1);
    SetLastError(0);
    EXPECT_FALSE(c.works(file)) << c.function;
    EXPECT_EQ(GetLastError(), c.usualError) << c.function;
    EXPECT_TRUE(c.works(file)) << c.function;
    EXPECT_GE(win32test::callsOf(c.function), 3u) << c.function;

    win32test::failCall(c.function, 1, ERROR_GEN_FAILURE);
    SetLastError(0);
    EXPECT_FALSE(c.works(file)) << c.function;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE)) << c.function;
  }
  EXPECT_EQ(WSACleanup(), 0);
}

TEST_F(FaultPoints, OnlyFailableFunctionsCanBeArmed) {
  EXPECT_THROW(win32test::failCall("GetTickCount", 1), std::invalid_argument);
  EXPECT_THROW(win32test::callsOf("NoSuchFunction"), std::invalid_argument);
}

TEST_F(FaultPoints, AnyFailableCallByCountAcrossLibraries) {
  const std::string file = temp / "any.bin";
  writeFile(file, "abcdefgh");
  win32test::failAnyCall(3);
  EXPECT_TRUE(HasAttributes(file));     // 1
  EXPECT_TRUE(LoadsKernel32(file));     // 2
  EXPECT_FALSE(win32test::callFailed());
  EXPECT_FALSE(MakesAFont(file));       // 3
  EXPECT_TRUE(win32test::callFailed());
  EXPECT_TRUE(MakesAFont(file));        // 4
  EXPECT_EQ(win32test::failableCalls(), 4u);
  win32test::failAnyCall(0);
  EXPECT_FALSE(win32test::callFailed());
  EXPECT_EQ(win32test::failableCalls(), 0u);
}

TEST_F(FaultPoints, AShortWriteReportsTheHalfItWrote) {
  const std::string file = temp / "short.bin";
  HANDLE handle = openFile(file, GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  win32test::shortWrite(2);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(handle, "abcd", 4, &written, nullptr));
  EXPECT_EQ(written, 4u);
  EXPECT_FALSE(win32test::shortWriteMade());
  EXPECT_TRUE(WriteFile(handle, "efghi", 5, &written, nullptr));
  EXPECT_EQ(written, 2u);
  EXPECT_TRUE(win32test::shortWriteMade());
  EXPECT_TRUE(WriteFile(handle, "jk", 2, &written, nullptr));
  EXPECT_EQ(written, 2u);
  ASSERT_TRUE(CloseHandle(handle));
  EXPECT_EQ(readFile(file), "abcdefjk");
}

TEST_F(FaultPoints, AListingBrokenOffPartWay) {
  writeFile(temp / "a", "");
  writeFile(temp / "b", "");
  win32test::failListingAfter(temp.path(), 3, ERROR_READ_FAULT);
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((temp.path() + "/*").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, ".");
  EXPECT_TRUE(FindNextFileA(search, &data));
  EXPECT_TRUE(FindNextFileA(search, &data));
  EXPECT_STREQ(data.cFileName, "a");
  SetLastError(0);
  EXPECT_FALSE(FindNextFileA(search, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_READ_FAULT));
  EXPECT_TRUE(FindClose(search));

  // Broken before its first entry, the listing cannot start.
  win32test::failListingAfter(temp.path(), 0, ERROR_ACCESS_DENIED);
  EXPECT_EQ(FindFirstFileA((temp.path() + "/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FaultPoints, GlobalAllocCallsAreCounted) {
  const unsigned before = win32test::globalAllocCalls();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  block = GlobalReAlloc(block, 8, GMEM_MOVEABLE);
  EXPECT_EQ(win32test::globalAllocCalls(), before + 2);
  win32test::failGlobalAllocCall(2);
  EXPECT_TRUE(win32test::globalAllocFailurePending());
  HGLOBAL other = GlobalAlloc(GMEM_FIXED, 1);
  EXPECT_TRUE(win32test::globalAllocFailurePending());
  EXPECT_EQ(GlobalReAlloc(block, 16, GMEM_MOVEABLE), nullptr);
  EXPECT_FALSE(win32test::globalAllocFailurePending());
  GlobalFree(other);
  GlobalFree(block);
}

}  // namespace
