/*
 * Converts paths and names between their Windows form and the one Linux file calls take, and turns
 * a failed lookup into a Windows error code. The path splitters look only for '/', so a Windows
 * path has to go through nativePath first; lookupError uses the same split to find the folder it
 * checks.
 */
#include "kernel32/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "kernel32/errors.h"

namespace win32 {

std::string nativePath(LPCSTR path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Nothing is returned for text with an unpaired surrogate, since UTF-8 has no valid form for one.
std::optional<std::string> utf8FromUtf16(LPCWSTR text) {
  std::string out;
  for (const WCHAR* unit = text; *unit != 0; ++unit) {
    if (isHighSurrogate(*unit)) {
      // At the end of the text unit[1] is the terminating zero, which is no low surrogate, so the
      // read stays inside the string.
      if (!isLowSurrogate(unit[1])) return std::nullopt;
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      appendUtf8(out, 0x10000 + ((char32_t(unit[0]) - 0xD800) << 10) + (char32_t(unit[1]) - 0xDC00));
      ++unit;
    } else if (isLowSurrogate(*unit)) {
      return std::nullopt;
    } else {
      appendUtf8(out, *unit);
    }
  }
  return out;
}

// "a" gives "." and "a", "/a" gives "/" and "a", and "a/b/" gives "a/b" and an empty name.
PathParts splitLastPart(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Trailing slashes are skipped, unlike in splitLastPart: "a/b/" gives "b", while "/" or an empty
// path gives an empty name.
std::string entryName(const std::string& path) {
  const std::string::size_type end = path.find_last_not_of('/');
  if (end == std::string::npos) return {};
  const std::string::size_type slash = path.rfind('/', end);
  const std::string::size_type begin = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(begin, end + 1 - begin);
}

// Works on the text alone after making it absolute, so "/a/../b/" becomes "/b" and symbolic links
// are not resolved.
std::string comparableFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) absolute = folder;
  std::string normal = absolute.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// ENOENT covers two Windows errors: a missing name in an existing folder, and a missing folder on
// the way to it.
DWORD lookupError(int error, const std::string& path) {
  if (error != ENOENT) return errorFromErrno(error);
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  struct stat folder;
  const bool folderExists =
      stat(splitLastPart(path).folder.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
  return folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

}  // namespace win32
