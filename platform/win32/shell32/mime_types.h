// File types from the shared MIME database of this machine, as a desktop shell finds them:
// by the file's name (globs2), by its first bytes (magic) when the name says nothing or
// is ambiguous, and otherwise as plain text or unknown bytes; and the icon names a type is
// shown with (icons, the type's own name, generic-icons).
#pragma once

#include <string>
#include <vector>

namespace win32::shell {

// The databases: $XDG_DATA_HOME/mime (default ~/.local/share/mime), then each folder of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share) with /mime, read at each call.
std::vector<std::string> dataFolders();

// The type of a regular file, for example "text/plain".
std::string mimeTypeOfFile(const std::string& path);

// The icon names for a type, the first to be shown first.
std::vector<std::string> iconNamesOfType(const std::string& mimeType);

}  // namespace win32::shell
