// What the conformance cases share: they use the public Win32 API alone, so that they run
// on the substitute and, built for Windows, on Windows and under Wine.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

// A native path of this machine as a Windows program names it.
inline std::string windowsPath(const std::string& nativePath) {
#ifdef _WIN32
  return "Z:" + nativePath;  // Wine's drive for the Linux root
#else
  return nativePath;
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
