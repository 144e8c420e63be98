// The binding: finds "QuickTime.qts" as QuickTime for Windows is found, once per
// plug-in, and keeps its dispatcher entry from then on.
#include <windows.h>

#include <cstring>

#include "qt/binding.h"

namespace {

const char kLibraryName[] = "QuickTime.qts";
const char kInstallationKey[] = "Software\\Apple Computer, Inc.\\QuickTime";
const char kDispatcherEntry[] = "theQuickTimeDispatcher";
// The lowest file version of a library the binding loads itself: 7.0.2.0, one byte each.
constexpr DWORD kLowestVersion = 0x07000200;

// A folder with room for its trailing backslash and the library's name.
struct FolderPath {
  char text[MAX_PATH + sizeof kLibraryName + 16] = {};
  bool empty() const { return text[0] == '\0'; }
};

qt::Dispatcher gDispatcher = nullptr;

bool SameTextIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
    const char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

bool Append(FolderPath& folder, const char* text) {
  const size_t length = std::strlen(folder.text);
  const size_t more = std::strlen(text);
  if (length + more >= sizeof folder.text) return false;
  std::memcpy(folder.text + length, text, more + 1);
  return true;
}

// A folder name ends with a backslash.
void EndWithBackslash(FolderPath& folder) {
  const size_t length = std::strlen(folder.text);
  if (length > 0 && folder.text[length - 1] != '\\') Append(folder, "\\");
}

// A value of the installation key, as a folder; empty when there is none.
FolderPath InstallationFolder(const char* valueName) {
  FolderPath folder;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallationKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return folder;
  DWORD type = REG_NONE;
  DWORD size = MAX_PATH;
  const LONG result =
      RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(folder.text), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    folder.text[0] = '\0';
    return folder;
  }
  folder.text[size < MAX_PATH ? size : MAX_PATH] = '\0';  // a value stored without its NUL
  EndWithBackslash(folder);
  return folder;
}

FolderPath SystemFolder() {
  FolderPath folder;
  const UINT length = GetSystemDirectoryA(folder.text, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) folder.text[0] = '\0';
  EndWithBackslash(folder);
  return folder;
}

bool FolderExists(const FolderPath& folder) {
  if (folder.empty()) return false;
  const DWORD attributes = GetFileAttributesA(folder.text);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HMODULE LoadFrom(const FolderPath& folder, FolderPath& path) {
  if (folder.empty()) return nullptr;
  path = folder;
  if (!Append(path, kLibraryName)) return nullptr;
  return LoadLibraryA(path.text);
}

// Major, minor, build and revision one byte each, the major version highest; 0 when the
// file carries no version.
DWORD PackedFileVersion(const char* path) {
  DWORD unused = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &unused);
  if (size == 0) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
  if (block == nullptr) return 0;
  DWORD packed = 0;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (GetFileVersionInfoA(path, 0, size, block) &&
      VerQueryValueA(block, "\\", reinterpret_cast<void**>(&fixed), &length) && length >= sizeof *fixed) {
    packed = (fixed->dwFileVersionMS >> 16 & 0xFF) << 24 | (fixed->dwFileVersionMS & 0xFF) << 16 |
             (fixed->dwFileVersionLS >> 16 & 0xFF) << 8 | (fixed->dwFileVersionLS & 0xFF);
  }
  GlobalFree(block);
  return packed;
}

// The library from the first existing folder of the installation (or the system
// directory), then once more from the extensions folder or the folder found before.
HMODULE LoadQuickTime(FolderPath& path) {
  const FolderPath system = SystemFolder();
  const FolderPath candidates[] = {InstallationFolder("QTSysDir"), InstallationFolder("QuickTime.qts folder"), system};
  const FolderPath* found = nullptr;
  for (const FolderPath& candidate : candidates) {
    if (FolderExists(candidate)) {
      found = &candidate;
      break;
    }
  }
  if (found != nullptr) {
    if (HMODULE library = LoadFrom(*found, path)) return library;
  }
  FolderPath second = InstallationFolder("QTExtDir");
  if (second.empty() && found != nullptr) {
    second = *found;
    if (SameTextIgnoringCase(found->text, system.text)) Append(second, "QuickTime\\");
  }
  return LoadFrom(second, path);
}

}  // namespace

namespace qt {

// A library the binding loads itself must be QuickTime 7.0.2 or later; an older one (or
// one without version) is given back, as if it were missing. The binding keeps its
// reference on the library it uses for the life of the process: the movies and handles
// made through it outlive any call.
Dispatcher QuickTimeDispatcher() {
  if (gDispatcher != nullptr) return gDispatcher;
  HMODULE library = GetModuleHandleA(kLibraryName) != nullptr ? LoadLibraryA(kLibraryName) : nullptr;
  if (library == nullptr) {
    FolderPath path;
    library = LoadQuickTime(path);
    if (library != nullptr && PackedFileVersion(path.text) < kLowestVersion) {
      FreeLibrary(library);
      return nullptr;
    }
  }
  if (library == nullptr) return nullptr;
  const FARPROC entry = GetProcAddress(library, kDispatcherEntry);
  if (entry == nullptr) {
    FreeLibrary(library);
    return nullptr;
  }
  gDispatcher = reinterpret_cast<Dispatcher>(reinterpret_cast<void (*)()>(entry));
  return gDispatcher;
}

}  // namespace qt
