// Export tables of the system libraries, found by LoadLibraryA / GetProcAddress by name.
#pragma once

#include <initializer_list>
#include <string>

#include <windows.h>

namespace win32 {

struct Export {
  const char* name;
  FARPROC address;
};

// One entry of an export table: the function under its own name.
#define WIN32_EXPORT(function) \
  ::win32::Export { #function, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&function)) }

// Each area of a system library defines one of these at namespace scope, for example
//   const win32::SystemLibrary user32Menus("USER32", {WIN32_EXPORT(GetMenu), ...});
// which adds the exports to the library of that name (matched without case, ".dll"
// optional); several areas may add to one library.
class SystemLibrary {
 public:
  SystemLibrary(const char* name, std::initializer_list<Export> exports);
};

// A library's name as Windows compares module names: the file name without case, ".DLL"
// added when it has no extension, none when it ends with ".".
std::string libraryKey(const std::string& name);

// The export tables, by key. A library handle is the address of its table.
class ExportTable;
const ExportTable* findSystemLibrary(const std::string& key);
FARPROC systemExport(const ExportTable& library, const std::string& name);  // null when absent or removed
// The library whose handle this is, or null.
const ExportTable* systemLibraryAt(const void* handle);

}  // namespace win32
