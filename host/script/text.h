// Text as the dialect treats it: numbers written and read as REALbasic's Str and Val do,
// comparisons that ignore case, and characters of UTF-8 strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rbscript {

std::string Lower(std::string_view text);

// "1 argument", "2 arguments"
std::string CountOf(size_t count, const char* noun);

// A Double as Str writes it: whole numbers in full (up to 15 digits), others with up to
// 15 significant digits.
std::string FormatDouble(double value);

// The number at the start of the text, as Val reads it ("12abc" is 12, "&hFF" is 255,
// anything else 0).
double ParseLeadingNumber(std::string_view text);

// <0, 0, >0 comparing the texts with ASCII letters folded to one case.
int CompareIgnoringCase(std::string_view a, std::string_view b);

// Where each character starts: code points of UTF-8 text, else single bytes. The last
// entry is the text's size.
std::vector<size_t> CharacterStarts(std::string_view text, bool utf8);


// The code point of the first character (0 for empty text).
uint32_t FirstCodePoint(std::string_view text, bool utf8);

}  // namespace rbscript
