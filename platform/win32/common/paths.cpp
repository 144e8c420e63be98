/*
 * Turns Windows path text into native form, splits and normalises it, and picks the Windows error
 * for a failed look-up. The splitting functions look for "/" only, so backslashes must have gone
 * through `nativePath` first.
 */
#include "common/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <kzv/text_conversion.h>

#include "common/errors.h"

namespace win32 {

std::string nativePath(LPCSTR path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::optional<std::string> utf8FromUtf16(LPCWSTR text) {
  return kzv::Utf8FromUtf16(std::u16string_view(text));
}

// "/etc" gives "/" and "etc", "a/b/" gives "a/b" and an empty last part.
PathParts splitLastPart(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Separators at the end are ignored: "a/b//" gives "b". A path of separators alone, or an empty
// one, gives an empty name.
std::string entryName(const std::string& path) {
  const std::string::size_type end = path.find_last_not_of('/');
  if (end == std::string::npos) return {};
  const std::string::size_type slash = path.rfind('/', end);
  const std::string::size_type begin = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(begin, end + 1 - begin);
}

std::string comparableFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) absolute = folder;
  std::string normal = absolute.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

DWORD lookupError(int error, const std::string& path) {
  // Only ENOENT leaves open whether the entry or its folder is missing, so the folder is checked
  // just for that.
  if (error != ENOENT) return errorFromErrno(error);
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  struct stat folder;
  const bool folderExists =
      stat(splitLastPart(path).folder.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
  return folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

}  // namespace win32
