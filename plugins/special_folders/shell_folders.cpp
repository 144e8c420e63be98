// Folder items from the shell's special-folder paths and from the Windows directories.
#include <windows.h>
#include <shlobj.h>

#include <rb/global_buffer.h>

#include "special_folders.h"

namespace {

bool gWidePath = false;

HostGlobalMethod<REALfolderItem(REALstring, int32_t)> gGetFolderItem(
    "GetFolderItem(path as string, pathMode as integer) as folderitem");

// The wide path made a host string, UTF-16 at first and then brought to UTF-8. The wide
// path is only ever used on hosts of 5.0 or later, which convert strings.
REALstring StringFromWidePath(const WCHAR* path) {
  int32_t units = 0;
  while (units < MAX_PATH && path[units] != 0) ++units;
  REALstring text = StringFromBytes(path, units * static_cast<int32_t>(sizeof(WCHAR)), kREALEncodingUTF16);
  if (text == nullptr || REALGetStringEncoding(text) == kREALEncodingUTF8) return text;
  REALstring converted = REALConvertString(text, kREALEncodingUTF8);
  if (converted == nullptr) return text;
  REALUnlockString(text);
  return converted;
}

REALfolderItem FolderFromWidePath(const WCHAR* path) {
  REALstring text = StringFromWidePath(path);
  if (text == nullptr) return nullptr;
  REALfolderItem item = gGetFolderItem(text, 0);
  REALUnlockString(text);
  return item;
}

// A folder from a function that fills a buffer with a path and answers its length.
REALfolderItem FolderFromSystemPath(UINT(WINAPI* fill)(LPSTR, UINT)) {
  constexpr UINT kSize = 1000;
  GlobalBuffer path(kSize);
  if (!path) return nullptr;
  const UINT length = fill(path.chars(), kSize);
  if (length == 0 || length >= kSize) return nullptr;
  return FolderItemFromPath(path.chars());
}

}  // namespace

int ShellFolderIn(const ShellFolders& folders, int32_t domain) {
  switch (domain) {
    case kUserDomain: return folders.user;
    case kSystemDomain: return folders.system;
    case kLocalDomain: return folders.local;
    default: return kNoShellFolder;
  }
}

void LookUpWidePath() {
  if (HostVersion() < 5.0) return;
  HMODULE shell32 = LoadLibraryA("SHELL32");
  gWidePath = shell32 != nullptr && GetProcAddress(shell32, "SHGetFolderPathW") != nullptr;
}

REALfolderItem FolderItemOfShellFolder(int csidl) {
  // The wide path is handed over as a string marked UTF-16; a host that cannot mark a
  // string would read its bytes as other text, so it gets the narrow path.
  if (gWidePath && REALSetStringEncoding.available()) {
    GlobalBuffer wide(MAX_PATH * sizeof(WCHAR));
    if (!wide) return nullptr;
    WCHAR* path = static_cast<WCHAR*>(wide.get());
    if (SHGetFolderPathW(nullptr, csidl, nullptr, 0, path) == S_OK) return FolderFromWidePath(path);
  }
  GlobalBuffer narrow(MAX_PATH);
  if (!narrow || SHGetFolderPathA(nullptr, csidl, nullptr, 0, narrow.chars()) != S_OK) return nullptr;
  return FolderItemFromPath(narrow.chars());
}

REALfolderItem WindowsFolder() { return FolderFromSystemPath(GetWindowsDirectoryA); }
REALfolderItem WindowsSystemFolder() { return FolderFromSystemPath(GetSystemDirectoryA); }
