// The desktop's data files, read with the system's own calls so that a failure while
// reading (memory running out) goes to the caller instead of passing for a short file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32::shell {

// The whole of a regular file of at most `largest` bytes; nothing for a missing file,
// anything but a regular file (a folder, a pipe that would wait for a writer) or a larger one.
std::optional<std::string> wholeFile(const std::string& path, size_t largest);

// The first `most` bytes of a regular file; empty for anything else.
std::string fileStart(const std::string& path, size_t most);

// The non-empty parts of the text between separators.
std::vector<std::string> splitText(const std::string& text, char separator);

// The number the decimal digits at `at` of the text spell, `at` moved past them all; nothing when there are none
// or when the number does not fit 32 bits.
std::optional<uint32_t> readDecimal(std::string_view text, size_t& at);

// The number the whole text spells in decimal digits (blanks around them allowed), when it fits 32 bits.
std::optional<uint32_t> decimalText(std::string_view text);

}  // namespace win32::shell
