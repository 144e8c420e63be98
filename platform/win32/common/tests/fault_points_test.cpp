// The fault points of the failable functions, short writes, listings broken off part-way
// and the GlobalAlloc call count: what sweeps arm, answered as Windows answers those
// failures.
#include <map>
#include <set>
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

// What the calls act on: a file of 8 bytes and a window of the class "KzvFailing".
struct Subject {
  std::string file;
  HWND window;
};

// One failable function: a call of it that works, and cleans up what it made so that it
// can be made again.
struct Failable {
  const char* function;
  bool (*works)(const Subject& subject);
  DWORD usualError;
};

bool Opens(const Subject& subject) {
  HANDLE handle = openFile(subject.file, GENERIC_READ);
  return handle != INVALID_HANDLE_VALUE && CloseHandle(handle);
}
bool OpensWide(const Subject& subject) {
  const std::u16string path(subject.file.begin(), subject.file.end());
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

bool Reads(const Subject& subject) {
  return WithFile(subject.file, [](HANDLE h) {
    char bytes[8];
    DWORD read = 99;
    return ReadFile(h, bytes, sizeof bytes, &read, nullptr) && read == 8;
  });
}
bool Writes(const Subject& subject) {
  return WithFile(subject.file, [](HANDLE h) {
    DWORD written = 99;
    return WriteFile(h, "12345678", 8, &written, nullptr) && written == 8;
  });
}
bool Moves(const Subject& subject) {
  return WithFile(subject.file, [](HANDLE h) { return SetFilePointer(h, 2, nullptr, FILE_BEGIN) == 2; });
}
bool Cuts(const Subject& subject) {
  return WithFile(subject.file, [](HANDLE h) { return SetFilePointer(h, 8, nullptr, FILE_BEGIN) == 8 && SetEndOfFile(h); });
}
bool Sizes(const Subject& subject) {
  return WithFile(subject.file, [](HANDLE h) { return GetFileSize(h, nullptr) == 8; });
}
bool Closes(const Subject& subject) {
  HANDLE handle = openFile(subject.file, GENERIC_READ);
  const bool closed = CloseHandle(handle) != FALSE;
  const DWORD error = GetLastError();
  // Failed or not, the handle is gone.
  EXPECT_FALSE(CloseHandle(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(error);
  return closed;
}
bool HasAttributes(const Subject& subject) { return GetFileAttributesA(subject.file.c_str()) != INVALID_FILE_ATTRIBUTES; }
bool HasCompressedSize(const Subject& subject) { return GetCompressedFileSizeA(subject.file.c_str(), nullptr) == 8; }
bool LoadsKernel32(const Subject&) {
  HMODULE module = LoadLibraryA("KERNEL32");
  return module != nullptr && FreeLibrary(module);
}
bool LocksABlock(const Subject&) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  const bool locked = GlobalLock(block) != nullptr;
  if (locked) GlobalUnlock(block);
  GlobalFree(block);
  return locked;
}
bool Lists(const Subject& subject) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(subject.file.c_str(), &data);
  return search != INVALID_HANDLE_VALUE && FindClose(search);
}
bool ListsOn(const Subject& subject) {
  win32test::failCall("FindFirstFileA", 0);
  WIN32_FIND_DATAA data;
  const std::string pattern = subject.file.substr(0, subject.file.rfind('/')) + "/*";
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  const bool next = FindNextFileA(search, &data) != FALSE;
  FindClose(search);
  return next;
}
bool TellsFreeSpace(const Subject& subject) {
  ULARGE_INTEGER available;
  return GetDiskFreeSpaceExA(subject.file.substr(0, subject.file.rfind('/')).c_str(), &available, nullptr, nullptr) != FALSE;
}
bool TellsTheZone(const Subject&) {
  TIME_ZONE_INFORMATION zone;
  return GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
}
bool FindsAFolder(const Subject&) {
  char path[MAX_PATH];
  return SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path));
}
bool FindsAFolderWide(const Subject&) {
  WCHAR path[MAX_PATH];
  return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path));
}
bool DescribesAFile(const Subject& subject) {
  SHFILEINFOA info;
  return SHGetFileInfoA(subject.file.c_str(), 0, &info, sizeof info, 0) != 0;
}
bool MakesAFont(const Subject&) {
  LOGFONTA description{};
  HFONT font = CreateFontIndirectA(&description);
  return font != nullptr && DeleteObject(font);
}
bool AddsAFont(const Subject&) {
  return AddFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr) > 0 &&
         RemoveFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr);
}
// A removal that fails leaves the font active.
bool RemovesAFont(const Subject&) {
  const unsigned before = win32test::fontActivations(KZV_TRUETYPE_FONT, true);
  if (AddFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr) <= 0) return false;
  const bool removed = RemoveFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr) != FALSE;
  EXPECT_EQ(win32test::fontActivations(KZV_TRUETYPE_FONT, true), removed ? before : before + 1);
  return removed;
}
bool StartsCommonControls(const Subject&) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
  return InitCommonControlsEx(&controls) != FALSE;
}
bool FindsLocalhost(const Subject&) { return gethostbyname("localhost") != nullptr; }
bool FindsLoopback(const Subject&) {
  const char loopback[4] = {127, 0, 0, 1};
  return gethostbyaddr(loopback, 4, AF_INET) != nullptr;
}

bool RegistersAClass(const Subject&) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "KzvOther";
  return RegisterClassA(&windowClass) != 0 && UnregisterClassA("KzvOther", nullptr);
}
bool MakesAWindow(const Subject&) {
  HWND window = CreateWindowExA(0, "KzvFailing", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  return window != nullptr && DestroyWindow(window);
}
bool MakesAMenu(const Subject&) {
  HMENU menu = CreateMenu();
  return menu != nullptr && DestroyMenu(menu);
}
bool ReadsTheStyle(const Subject& subject) { return GetWindowLongA(subject.window, GWL_STYLE) != 0; }
bool WritesTheStyle(const Subject& subject) {
  return SetWindowLongA(subject.window, GWL_STYLE, WS_OVERLAPPEDWINDOW) != 0;
}
bool SetsNoMenu(const Subject& subject) { return SetMenu(subject.window, nullptr) != 0; }
bool ShowsABox(const Subject&) { return MessageBoxA(nullptr, "", "", MB_OK) != 0; }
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
    {"RegisterClassA", RegistersAClass, ERROR_NOT_ENOUGH_MEMORY},
    {"CreateWindowExA", MakesAWindow, ERROR_NOT_ENOUGH_MEMORY},
    {"CreateMenu", MakesAMenu, ERROR_NOT_ENOUGH_MEMORY},
    {"GetWindowLongA", ReadsTheStyle, ERROR_ACCESS_DENIED},
    {"SetWindowLongA", WritesTheStyle, ERROR_ACCESS_DENIED},
    {"SetMenu", SetsNoMenu, ERROR_NOT_ENOUGH_MEMORY},
    {"MessageBoxA", ShowsABox, ERROR_NOT_ENOUGH_MEMORY},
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
  Subject subject{temp / "eight.bin", nullptr};
  writeFile(subject.file, "abcdefgh");
  win32test::setShellFolder(CSIDL_PERSONAL, temp.path());
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "KzvFailing";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  subject.window = CreateWindowExA(0, "KzvFailing", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
  ASSERT_NE(subject.window, nullptr);
  for (const Failable& c : kFailable) {
    // The first call works, the second fails with the usual error, the third works again.
    win32test::failCall(c.function, 2);
    EXPECT_TRUE(c.works(subject)) << c.function;
    SetLastError(0);
    EXPECT_FALSE(c.works(subject)) << c.function;
    EXPECT_EQ(GetLastError(), c.usualError) << c.function;
    EXPECT_TRUE(c.works(subject)) << c.function;
    EXPECT_GE(win32test::callsOf(c.function), 3u) << c.function;

    win32test::failCall(c.function, 1, ERROR_GEN_FAILURE);
    SetLastError(0);
    EXPECT_FALSE(c.works(subject)) << c.function;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE)) << c.function;
  }
  EXPECT_TRUE(DestroyWindow(subject.window));
  EXPECT_TRUE(UnregisterClassA("KzvFailing", nullptr));
  EXPECT_EQ(WSACleanup(), 0);
}

TEST_F(FaultPoints, OnlyFailableFunctionsCanBeArmed) {
  EXPECT_THROW(win32test::failCall("GetTickCount", 1), std::invalid_argument);
  EXPECT_THROW(win32test::callsOf("NoSuchFunction"), std::invalid_argument);
  EXPECT_THROW(win32test::failCall("ReadFile", 1, win32test::Variant()), std::invalid_argument) << "no variant";
  EXPECT_THROW(win32test::failAnyCall(1, {}, "kernel33"), std::invalid_argument);
}

// One list of every library's points, each named once, with a variant only where the call
// can go part of the way.
TEST_F(FaultPoints, OneListOfEveryLibrarysPoints) {
  std::set<std::string> libraries, names;
  std::map<std::string, std::string> variants;
  for (const win32test::FaultPoint& point : win32test::faultPoints()) {
    libraries.insert(point.library);
    EXPECT_TRUE(names.insert(point.name).second) << point.name << " twice";
    if (point.variant != nullptr) variants[point.name] = point.variant;
  }
  EXPECT_EQ(libraries, (std::set<std::string>{"advapi32", "comctl32", "display", "gdi32", "kernel32", "shell32",
                                              "user32", "winmm", "wsock32"}));
  EXPECT_EQ(variants, (std::map<std::string, std::string>{{"FindFirstFileA", "broken listing"},
                                                          {"WriteFile", "short write"}}));
}

// The n-th call of any point of one kind: another library's calls do not count toward it,
// and a variant's kind fails its points with the variant.
TEST_F(FaultPoints, AnyCallOfOneKind) {
  const Subject subject{temp / "kind.bin", nullptr};
  writeFile(subject.file, "abcdefgh");
  win32test::failAnyCall(2, {}, "gdi32");
  EXPECT_TRUE(MakesAFont(subject));
  EXPECT_TRUE(HasAttributes(subject)) << "a kernel32 call";
  EXPECT_FALSE(win32test::callFailed());
  EXPECT_FALSE(MakesAFont(subject));
  EXPECT_TRUE(win32test::callFailed());
  EXPECT_EQ(win32test::failedCall(), "CreateFontIndirectA");

  HANDLE handle = openFile(temp / "short.bin", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  win32test::failAnyCall(1, {}, "short write");
  EXPECT_EQ(win32test::failedCall(), "");
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(handle, "abcdef", 6, &written, nullptr));
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(win32test::failedCall(), "WriteFile");
  ASSERT_TRUE(CloseHandle(handle));
}

// Several calls of one point may be armed; n = 0 takes back every one, those for every
// call included.
TEST_F(FaultPoints, ArmingsOfOnePoint) {
  const Subject subject{temp / "armed.bin", nullptr};
  writeFile(subject.file, "abcdefgh");
  win32test::failCall("GetFileAttributesA", 1);
  win32test::failCall("GetFileAttributesA", 3, ERROR_GEN_FAILURE);
  const DWORD errors[] = {ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_GEN_FAILURE, ERROR_SUCCESS};
  for (DWORD error : errors) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(HasAttributes(subject), error == ERROR_SUCCESS) << error;
    EXPECT_EQ(GetLastError(), error);
  }

  win32test::failEveryCall("GetFileAttributesA");
  for (int call = 0; call < 3; ++call) EXPECT_FALSE(HasAttributes(subject)) << call;
  win32test::failCall("GetFileAttributesA", 0);
  EXPECT_TRUE(HasAttributes(subject));
}

TEST_F(FaultPoints, AnyFailableCallByCountAcrossLibraries) {
  const Subject subject{temp / "any.bin", nullptr};
  writeFile(subject.file, "abcdefgh");
  win32test::failAnyCall(3);
  EXPECT_TRUE(HasAttributes(subject));     // 1
  EXPECT_TRUE(LoadsKernel32(subject));     // 2
  EXPECT_FALSE(win32test::callFailed());
  EXPECT_FALSE(MakesAFont(subject));       // 3
  EXPECT_TRUE(win32test::callFailed());
  EXPECT_TRUE(MakesAFont(subject));        // 4
  EXPECT_EQ(win32test::failableCalls(), 4u);
  win32test::failAnyCall(0);
  EXPECT_FALSE(win32test::callFailed());
  EXPECT_EQ(win32test::failableCalls(), 0u);
}

TEST_F(FaultPoints, AnyFailableCallOfUser32ByCount) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "KzvFailing";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  const Subject subject{temp / "unused", nullptr};
  win32test::failAnyCall(3);
  EXPECT_TRUE(MakesAMenu(subject));
  EXPECT_TRUE(MakesAWindow(subject));
  EXPECT_FALSE(win32test::callFailed());
  EXPECT_FALSE(ShowsABox(subject));
  EXPECT_TRUE(win32test::callFailed());
  EXPECT_TRUE(ShowsABox(subject));
  EXPECT_EQ(win32test::failableCalls(), 4u);
  // Functions that never fail on a live window are not counted.
  HWND window = CreateWindowExA(0, "KzvFailing", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
  EXPECT_TRUE(ShowWindow(window, SW_SHOW) == FALSE && IsWindowVisible(window));
  EXPECT_EQ(win32test::failableCalls(), 5u);
  ASSERT_TRUE(DestroyWindow(window));
  ASSERT_TRUE(UnregisterClassA("KzvFailing", nullptr));
}

TEST_F(FaultPoints, AShortWriteReportsTheHalfItWrote) {
  const std::string file = temp / "short.bin";
  HANDLE handle = openFile(file, GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  win32test::failCall("WriteFile", 2, win32test::Variant());
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(handle, "abcd", 4, &written, nullptr));
  EXPECT_EQ(written, 4u);
  EXPECT_TRUE(win32test::failurePending("WriteFile"));
  EXPECT_TRUE(WriteFile(handle, "efghi", 5, &written, nullptr));
  EXPECT_EQ(written, 2u);
  EXPECT_FALSE(win32test::failurePending("WriteFile"));
  EXPECT_TRUE(WriteFile(handle, "jk", 2, &written, nullptr));
  EXPECT_EQ(written, 2u);
  ASSERT_TRUE(CloseHandle(handle));
  EXPECT_EQ(readFile(file), "abcdefjk");
}

TEST_F(FaultPoints, AListingBrokenOffPartWay) {
  writeFile(temp / "a", "");
  writeFile(temp / "b", "");
  win32test::failEveryCall("FindFirstFileA", win32test::Variant(3, ERROR_READ_FAULT), temp.path());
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
  win32test::failCall("FindFirstFileA", 0);
  win32test::failEveryCall("FindFirstFileA", ERROR_ACCESS_DENIED, temp.path());
  EXPECT_EQ(FindFirstFileA((temp.path() + "/*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // Broken without a measure, it gives half its entries, then the usual error.
  win32test::failCall("FindFirstFileA", 0);
  win32test::failCall("FindFirstFileA", 1, win32test::Variant());
  search = FindFirstFileA((temp.path() + "/*").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FindNextFileA(search, &data));
  EXPECT_STREQ(data.cFileName, "..");
  EXPECT_FALSE(FindNextFileA(search, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(FindClose(search));
}

TEST_F(FaultPoints, GlobalAllocCallsAreCounted) {
  const unsigned before = win32test::callsOf("GlobalAlloc");
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  block = GlobalReAlloc(block, 8, GMEM_MOVEABLE);
  EXPECT_EQ(win32test::callsOf("GlobalAlloc"), before + 2);
  win32test::failCall("GlobalAlloc", 2);
  EXPECT_TRUE(win32test::failurePending("GlobalAlloc"));
  HGLOBAL other = GlobalAlloc(GMEM_FIXED, 1);
  EXPECT_TRUE(win32test::failurePending("GlobalAlloc"));
  EXPECT_EQ(GlobalReAlloc(block, 16, GMEM_MOVEABLE), nullptr);
  EXPECT_FALSE(win32test::failurePending("GlobalAlloc"));
  GlobalFree(other);
  GlobalFree(block);
}

}  // namespace
