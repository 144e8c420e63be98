/*
 * Gives the script dialect its number formatting and parsing, caseless comparison and splitting
 * into characters. The functions share no state. Malformed input yields a value rather than an
 * error: text without a number parses as 0, and a cut-off UTF-8 sequence is read as if zero bytes
 * followed.
 */
#include "text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace rbscript {

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

std::string CountOf(size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string FormatDouble(double value) {
  char buffer[64];
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return std::string(buffer) == "-0" ? "0" : buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

double ParseLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (text.substr(i, 2) == "&h" || text.substr(i, 2) == "&H") {
    size_t start = i + 2, end = start;
    while (end < text.size() && end - start < 8 && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == start) return 0;
    // The eight-digit limit above keeps the value within 32 bits, and the cast makes the top bit a
    // sign: "&hFFFFFFFF" is -1.
    return static_cast<int32_t>(std::strtoul(std::string(text.substr(start, end - start)).c_str(), nullptr, 16));
  }
  // Sign, digits, fraction, exponent: only what a REALbasic number literal allows.
  size_t start = i;
  auto digits = [&] {
    size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i > from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool whole = digits();
  bool fraction = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (!whole && !fraction) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t mark = i++;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent mark without digits is given back, so "2e+" is read as 2.
    if (!digits()) i = mark;
  }
  // strtod sees just the span checked above, since it would itself accept forms such as "inf" or
  // "0x10".
  return std::strtod(std::string(text.substr(start, i - start)).c_str(), nullptr);
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = std::tolower(static_cast<unsigned char>(a[i]));
    int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::vector<size_t> CharacterStarts(std::string_view text, bool utf8) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!utf8 || !IsContinuation(static_cast<unsigned char>(text[i]))) starts.push_back(i);
  }
  // With the end as a last entry, character i is the bytes from starts[i] up to starts[i + 1]:
  // UTF-8 "aé" gives 0, 1, 3.
  starts.push_back(text.size());
  return starts;
}

uint32_t FirstCodePoint(std::string_view text, bool utf8) {
  if (text.empty()) return 0;
  auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  uint32_t lead = byte(0);
  if (!utf8 || lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // The longer the sequence, the fewer bits its lead byte carries. E2 82 AC has extra 2, so the
  // mask is 0x0F and the code grows from 0x2 to 0x82 to 0x20AC.
  uint32_t code = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

}  // namespace rbscript
