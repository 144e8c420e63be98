// A module file with version information that every platform has: the system's
// kernel32.dll on Windows, the substitute's own library here.
#pragma once

#include <string>

#include <windows.h>

inline std::string versionedModule() {
#ifdef _WIN32
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\kernel32.dll";
#else
  return KZV_VERSIONED_MODULE;
#endif
}
