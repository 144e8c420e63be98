// Windows path text to Linux native paths.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

namespace win32 {

// The native path of an ANSI (UTF-8) Windows path: "\" separates parts as "/" does.
std::string nativePath(LPCSTR path);

// UTF-16LE to UTF-8; nothing when the text holds an unpaired surrogate.
std::optional<std::string> utf8FromUtf16(LPCWSTR text);

struct PathParts {
  std::string folder;  // "." when the path has no folder part
  std::string last;    // empty when the path ends with a separator
};
PathParts splitLastPart(const std::string& path);

// The name of the entry a path leads to (its last non-empty part).
std::string entryName(const std::string& path);

// An absolute, lexically normal form of a folder path without a separator at its end: a
// folder named as Windows names it, and a form to compare folders by.
std::string comparableFolder(const std::string& folder);

// The Windows error for a failed look-up of `path`: a missing entry in an existing
// folder is ERROR_FILE_NOT_FOUND, a missing folder on the way ERROR_PATH_NOT_FOUND.
DWORD lookupError(int error, const std::string& path);

}  // namespace win32
