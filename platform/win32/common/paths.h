// Windows path text to Linux native paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace win32 {

// Linux names may hold characters that Windows names cannot: \ : * ? " < > |. The program sees each of them as
// the private-use character U+F000 plus it, encoded in the ANSI code page (UTF-8 here), and such a character in
// a path it hands over stands for that character again. No other code converts names.

// The native path of an ANSI (UTF-8) Windows path: "\" separates parts as "/" does, and U+F000 plus one of the
// characters above is that character.
std::string nativePath(std::string_view path);

// A native name or path as the program sees it: each character above becomes U+F000 plus it; "/" stays.
std::string windowsName(std::string_view native);

// Whether a native name or path is shown to the program as it stands (it holds none of the characters above).
bool shownAsItIs(std::string_view native);

// UTF-16LE to UTF-8; nothing when the text holds an unpaired surrogate.
std::optional<std::string> utf8FromUtf16(LPCWSTR text);

struct PathParts {
  std::string folder;  // "." when the path has no folder part
  std::string last;    // empty when the path ends with a separator
};
// A Windows path's folder part as a native path, and its last part as the program wrote it (a name or a
// pattern, where "*" and "?" are wildcards and U+F02A and U+F03F the characters).
PathParts splitWindowsPath(std::string_view path);

// The name of the entry a path leads to (its last non-empty part).
std::string entryName(const std::string& path);

// An absolute, lexically normal form of a folder path without a separator at its end: a
// folder named as Windows names it, and a form to compare folders by.
std::string comparableFolder(const std::string& folder);

// The Windows error for a failed look-up of `path`: a missing entry in an existing
// folder is ERROR_FILE_NOT_FOUND, a missing folder on the way ERROR_PATH_NOT_FOUND.
DWORD lookupError(int error, const std::string& path);

}  // namespace win32
