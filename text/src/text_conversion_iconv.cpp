#include "kzv/text_conversion.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>

namespace kzv {

namespace {

class Converter {
 public:
  Converter(const char* from, const char* to) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> convert(std::string_view text) {
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    size_t written = 0;
    for (;;) {
      char* outPtr = out.data() + written;
      size_t outLeft = out.size() - written;
      const size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      written = out.size() - outLeft;
      if (result != static_cast<size_t>(-1)) break;
      if (errno != E2BIG) return std::nullopt;
      out.resize(out.size() * 2);
    }
    // The shift state back to its start, for stateful encodings.
    char* outPtr = out.data() + written;
    size_t outLeft = out.size() - written;
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to) {
  Converter converter(from, to);
  if (!converter.valid()) return std::nullopt;
  return converter.convert(text);
}

std::optional<std::string> Utf8FromUtf16(std::u16string_view text) {
  return ConvertText({reinterpret_cast<const char*>(text.data()), text.size() * 2}, "UTF-16LE", "UTF-8");
}

std::optional<std::u16string> Utf16FromUtf8(std::string_view text) {
  std::optional<std::string> bytes = ConvertText(text, "UTF-8", "UTF-16LE");
  if (!bytes) return std::nullopt;
  std::u16string units(bytes->size() / 2, u'\0');
  std::memcpy(units.data(), bytes->data(), units.size() * 2);
  return units;
}

std::optional<std::string> Utf8FromCodePoint(char32_t codePoint) {
  const uint32_t value = codePoint;
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 24)};
  return ConvertText({bytes, 4}, "UTF-32LE", "UTF-8");
}

}  // namespace kzv
