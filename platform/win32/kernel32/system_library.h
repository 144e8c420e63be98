// Export tables of the system libraries, found by LoadLibraryA / GetProcAddress by name.
#pragma once

#include <initializer_list>

#include <windows.h>

namespace win32 {

struct Export {
  const char* name;
  FARPROC address;
};

// One entry of an export table: the function under its own name.
#define WIN32_EXPORT(function) \
  ::win32::Export { #function, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&function)) }

// Each system library's folder defines one of these at namespace scope, for example
//   const win32::SystemLibrary user32("USER32", {WIN32_EXPORT(MessageBoxA), ...});
// which registers the library under its name (matched without case, ".dll" optional).
class SystemLibrary {
 public:
  SystemLibrary(const char* name, std::initializer_list<Export> exports);
};

}  // namespace win32
