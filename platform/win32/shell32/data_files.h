// The desktop's data files, read with the system's own calls so that a failure while
// reading (memory running out) goes to the caller instead of passing for a short file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace win32::shell {

// The whole of a regular file of at most `largest` bytes; nothing for a missing file,
// anything but a regular file (a folder, a pipe that would wait for a writer) or a larger one.
std::optional<std::string> wholeFile(const std::string& path, size_t largest);

// The first `most` bytes of a regular file; empty for anything else.
std::string fileStart(const std::string& path, size_t most);

// The non-empty parts of the text between separators.
std::vector<std::string> splitText(const std::string& text, char separator);

}  // namespace win32::shell
