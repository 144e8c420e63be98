// What the conformance cases share. A case calls only the public Win32 API, so that it
// runs on our substitute and, built for Windows, on Windows and under Wine; the folders
// and files it starts from are made with the C++ library, so that the one thing under
// test is Win32. Every check says what it saw: the value and the last error right after
// the call.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <kzv/temp_tree.h>  // a case's own folder tree

#include "on_wine.h"

// A case that Wine answers unlike Windows: it runs on our substitute only, and the comment
// above it names what Windows does and what Wine answers. On Windows it is listed as disabled.
#ifdef _WIN32
#define LINUX_ONLY(name) DISABLED_##name
#else
#define LINUX_ONLY(name) name
#endif

void makeReadOnly(const std::string& path);

// A handle closed at the end of its scope by `Closer` (CloseHandle, FindClose).
template <typename Closer>
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ~ScopedHandle() {
    if (valid()) Closer()(handle_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

 private:
  HANDLE handle_;
};

struct CloseFile {
  void operator()(HANDLE file) const { CloseHandle(file); }
};
struct CloseSearch {
  void operator()(HANDLE search) const { FindClose(search); }
};
using FileHandle = ScopedHandle<CloseFile>;
using FindHandle = ScopedHandle<CloseSearch>;

// CreateFileA as the cases call it most: no security, no template.
HANDLE openPath(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                DWORD attributes = FILE_ATTRIBUTE_NORMAL);

// The file position, moved by `distance` from `method` with both halves.
ULONGLONG movePointer(HANDLE file, LONGLONG distance, DWORD method);

constexpr ULONGLONG kFourGiB = 0x100000000ull;

// A native path of this machine as a Windows program names it.
inline std::string windowsPath(const std::string& nativePath) {
#ifdef _WIN32
  return "Z:" + nativePath;  // Wine's drive for the Linux root
#else
  return nativePath;
#endif
}

// Whether the suite runs under Wine as the Linux superuser, whom Linux lets open any file
// (as CI runs it); false on Windows and on our substitute.
bool wineRunsAsRoot();

// Whether the C library's local time is this machine's. Windows' C library reads a TZ
// variable in a form of its own (under Wine it takes a Linux zone name for UTC), and the
// system's zone without one.
inline bool libraryKnowsTheZone() {
#ifdef _WIN32
  return std::getenv("TZ") == nullptr;
#else
  return true;
#endif
}

inline bool isFolder(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

inline FARPROC exportOf(const char* library, const char* name) {
  HMODULE module = LoadLibraryA(library);
  return module != nullptr ? GetProcAddress(module, name) : nullptr;
}

