// SHGetFileInfoA: what the shell shows for a path, taken from this machine as a desktop
// shell takes it: the icon at the large (32) or small (16) size, a folder's from the icon
// theme's "folder" ("folder-open" when open), a file's from its type in the shared MIME
// database; the name shown; and the type's name as Windows gives it for a type no
// program registered ("File folder", "TXT File", "File").
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <shellapi.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/paths.h"
#include "common/system_library.h"
#include "shell32/icon_theme.h"
#include "shell32/mime_types.h"
#include "shell32/shell_icons.h"

namespace {

using win32::fail;

constexpr int32_t kLargeIcon = 32;
constexpr int32_t kSmallIcon = 16;
// The shell size is the large size unless the user changed it, which this machine does not.
constexpr UINT kKnownFlags =
    SHGFI_ICON | SHGFI_SMALLICON | SHGFI_OPENICON | SHGFI_SHELLICONSIZE | SHGFI_DISPLAYNAME | SHGFI_TYPENAME;

// Icon names for the path, the first to be shown first.
std::vector<std::string> iconNamesFor(const std::string& path, const struct stat& entry, bool open) {
  if (S_ISDIR(entry.st_mode)) {
    if (open) return {"folder-open", "folder", "inode-directory"};
    return {"folder", "inode-directory"};
  }
  if (!S_ISREG(entry.st_mode)) return {"application-x-generic", "text-x-generic"};
  std::vector<std::string> names = win32::shell::iconNamesOfType(win32::shell::mimeTypeOfFile(path));
  names.push_back("application-x-generic");
  return names;
}

// The name of an entry of no registered type: its extension in capitals, then " File".
std::string typeName(const std::string& name, const struct stat& entry) {
  if (S_ISDIR(entry.st_mode)) return "File folder";
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return "File";
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension + " File";
}

template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
  const size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

}  // namespace

extern "C" {

// Non-zero for a path the shell knows (a relative one from the current folder, "" being
// that folder). The record gets what the flags ask for and no more than cbFileInfo bytes
// of it; with SHGFI_ICON, hIcon is then a new icon the caller destroys (null when the
// theme has none for the path, or when hIcon does not fit).
DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR pszPath, DWORD, SHFILEINFOA* psfi, UINT cbFileInfo, UINT uFlags) {
  return win32::guarded(DWORD_PTR{0}, [&]() -> DWORD_PTR {
    if (pszPath == nullptr || psfi == nullptr) return fail(ERROR_INVALID_PARAMETER, DWORD_PTR{0});
    if ((uFlags & ~kKnownFlags) != 0) return fail(ERROR_NOT_SUPPORTED, DWORD_PTR{0});
    if (win32::failsNow(win32::Failable::SHGetFileInfoA)) return DWORD_PTR{0};
    std::string path = win32::nativePath(pszPath);
    if (path.empty()) path = ".";
    struct stat entry;
    if (stat(path.c_str(), &entry) != 0) return fail(win32::lookupError(errno, path), DWORD_PTR{0});
    SHFILEINFOA info{};
    const std::string absolute = win32::comparableFolder(path);
    const std::string name = win32::entryName(absolute);
    if ((uFlags & SHGFI_DISPLAYNAME) != 0) copyText(info.szDisplayName, name.empty() ? absolute : name);
    if ((uFlags & SHGFI_TYPENAME) != 0) copyText(info.szTypeName, typeName(name, entry));
    const size_t written = std::min<size_t>(cbFileInfo, sizeof info);
    if ((uFlags & SHGFI_ICON) != 0 && written >= offsetof(SHFILEINFOA, hIcon) + sizeof info.hIcon) {
      const int32_t size = (uFlags & SHGFI_SMALLICON) != 0 ? kSmallIcon : kLargeIcon;
      const bool open = (uFlags & SHGFI_OPENICON) != 0;
      if (auto pixels = win32::shell::themeIcon(iconNamesFor(path, entry, open), size)) {
        info.hIcon = win32::shell::iconFromPixels(*pixels);
      }
    }
    std::memcpy(psfi, &info, written);
    return 1;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary shell32FileInfo("SHELL32", {
    WIN32_EXPORT(SHGetFileInfoA),
});

}  // namespace
