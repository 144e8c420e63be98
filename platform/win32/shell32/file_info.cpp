// SHGetFileInfoA: the icon the shell shows for a path, at the large (32) or small (16)
// size, taken from this machine as a desktop shell takes it: a folder's from the icon
// theme's "folder", a file's from its type in the shared MIME database.
#include <sys/stat.h>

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
constexpr UINT kKnownFlags = SHGFI_ICON | SHGFI_SMALLICON;

// Icon names for the path, the first to be shown first.
std::vector<std::string> iconNamesFor(const std::string& path, const struct stat& entry) {
  if (S_ISDIR(entry.st_mode)) return {"folder", "inode-directory"};
  if (!S_ISREG(entry.st_mode)) return {"application-x-generic", "text-x-generic"};
  std::vector<std::string> names = win32::shell::iconNamesOfType(win32::shell::mimeTypeOfFile(path));
  names.push_back("application-x-generic");
  return names;
}

}  // namespace

extern "C" {

// Non-zero for a path the shell knows; with SHGFI_ICON, hIcon is then a new icon the
// caller destroys (null when the theme has none for it).
DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR pszPath, DWORD, SHFILEINFOA* psfi, UINT cbFileInfo, UINT uFlags) {
  return win32::guarded(DWORD_PTR{0}, [&]() -> DWORD_PTR {
    if (pszPath == nullptr || *pszPath == 0 || (uFlags & ~kKnownFlags) != 0) return fail(ERROR_INVALID_PARAMETER, DWORD_PTR{0});
    if (psfi == nullptr || cbFileInfo < sizeof(SHFILEINFOA)) return fail(ERROR_INVALID_PARAMETER, DWORD_PTR{0});
    if (win32::failsNow("SHGetFileInfoA")) return DWORD_PTR{0};
    const std::string path = win32::nativePath(pszPath);
    struct stat entry;
    if (stat(path.c_str(), &entry) != 0) return fail(ERROR_FILE_NOT_FOUND, DWORD_PTR{0});
    std::memset(psfi, 0, sizeof(SHFILEINFOA));
    if ((uFlags & SHGFI_ICON) == 0) return 1;
    const int32_t size = (uFlags & SHGFI_SMALLICON) != 0 ? kSmallIcon : kLargeIcon;
    if (std::optional<win32::shell::IconPixels> pixels = win32::shell::themeIcon(iconNamesFor(path, entry), size)) {
      psfi->hIcon = win32::shell::iconFromPixels(*pixels);
    }
    return 1;
  });
}

}  // extern "C"

namespace {

const win32::SystemLibrary shell32FileInfo("SHELL32", {
    WIN32_EXPORT(SHGetFileInfoA),
});

}  // namespace
