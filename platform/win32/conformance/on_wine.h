// Whether the cases run under Wine, as its ntdll tells.
#pragma once

#include <windows.h>

inline bool OnWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
