// Text from one encoding to another: through iconv on Linux, through the Windows code
// pages in the Windows build (text_conversion_windows.cpp, which knows the encodings the
// host's strings use). The host, its script dialect and the Win32 substitute all convert
// with these, so there is one conversion of each kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kzv {

// `text` converted between encodings named as iconv names them ("UTF-8", "UTF-16LE",
// "MACINTOSH", ...); nothing when it does not convert (a byte sequence invalid in `from`,
// a character `to` lacks, an unknown name).
std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to);

std::optional<std::string> Utf8FromUtf16(std::u16string_view text);
std::optional<std::u16string> Utf16FromUtf8(std::string_view text);

// One Unicode scalar value in UTF-8; nothing for surrogates and values above U+10FFFF.
std::optional<std::string> Utf8FromCodePoint(char32_t codePoint);

}  // namespace kzv
