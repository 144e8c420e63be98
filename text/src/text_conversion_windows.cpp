// Text conversion on Windows, where there is no iconv: through UTF-16 with
// MultiByteToWideChar and WideCharToMultiByte, as strict as iconv is. A byte sequence
// invalid in the source encoding, a character the target lacks (no best fit, no default
// character) and an unpaired surrogate all fail the conversion.
#include "kzv/text_conversion.h"

#include <windows.h>

#include <cstring>

namespace kzv {

namespace {

// The encodings by their iconv names: a Windows code page, or one the code converts itself.
enum class Form { CodePage, Ascii, Utf16, Utf32 };

struct Encoding {
  const char* name;
  Form form;
  UINT codePage;
  const char* undefinedBytes;  // bytes of the code page that stand for no character
};

constexpr Encoding kEncodings[] = {
    {"UTF-8", Form::CodePage, CP_UTF8, ""},
    {"MACINTOSH", Form::CodePage, 10000, ""},
    {"WINDOWS-1252", Form::CodePage, 1252, "\x81\x8D\x8F\x90\x9D"},
    {"ASCII", Form::Ascii, 0, ""},
    {"UTF-16LE", Form::Utf16, 0, ""},
    {"UTF-32LE", Form::Utf32, 0, ""},
};

const Encoding* FindEncoding(const char* name) {
  for (const Encoding& encoding : kEncodings) {
    if (_stricmp(encoding.name, name) == 0) return &encoding;
  }
  return nullptr;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Every surrogate in its pair.
bool WellFormed(std::u16string_view units) {
  for (size_t i = 0; i < units.size(); ++i) {
    if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
      return false;
    }
  }
  return true;
}

// Windows gives the bytes a code page leaves undefined characters of their own.
bool HasUndefinedByte(std::string_view text, const Encoding& encoding) {
  return text.find_first_of(encoding.undefinedBytes) != std::string_view::npos;
}

std::optional<std::u16string> Decode(std::string_view text, const Encoding& from) {
  switch (from.form) {
    case Form::Ascii: {
      std::u16string units;
      for (unsigned char byte : text) {
        if (byte >= 0x80) return std::nullopt;
        units.push_back(byte);
      }
      return units;
    }
    case Form::Utf16: {
      if (text.size() % 2 != 0) return std::nullopt;
      std::u16string units(text.size() / 2, u'\0');
      std::memcpy(units.data(), text.data(), text.size());
      if (!WellFormed(units)) return std::nullopt;
      return units;
    }
    case Form::Utf32: {
      if (text.size() % 4 != 0) return std::nullopt;
      std::u16string units;
      for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t value;
        std::memcpy(&value, text.data() + i, 4);
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
        if (value >= 0x10000) {
          units.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
          units.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
        } else {
          units.push_back(static_cast<char16_t>(value));
        }
      }
      return units;
    }
    case Form::CodePage: {
      if (text.empty()) return std::u16string();
      if (HasUndefinedByte(text, from)) return std::nullopt;
      const int length = MultiByteToWideChar(from.codePage, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0);
      if (length == 0) return std::nullopt;
      std::u16string units(static_cast<size_t>(length), u'\0');
      MultiByteToWideChar(from.codePage, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          reinterpret_cast<LPWSTR>(units.data()), length);
      return units;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Encode(std::u16string_view units, const Encoding& to) {
  switch (to.form) {
    case Form::Ascii: {
      std::string text;
      for (char16_t unit : units) {
        if (unit >= 0x80) return std::nullopt;
        text.push_back(static_cast<char>(unit));
      }
      return text;
    }
    case Form::Utf16:
      return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    case Form::Utf32: {
      std::string text;
      for (size_t i = 0; i < units.size(); ++i) {
        uint32_t value = units[i];
        if (IsHighSurrogate(units[i])) value = 0x10000 + ((value - 0xD800) << 10) + (units[++i] - 0xDC00);
        text.append(reinterpret_cast<const char*>(&value), 4);
      }
      return text;
    }
    case Form::CodePage: {
      if (units.empty()) return std::string();
      // UTF-8 takes no default character; the others report one they had to use.
      const bool utf8 = to.codePage == CP_UTF8;
      const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
      BOOL defaulted = FALSE;
      const auto* wide = reinterpret_cast<LPCWCH>(units.data());
      const int count = static_cast<int>(units.size());
      const int length = WideCharToMultiByte(to.codePage, flags, wide, count, nullptr, 0, nullptr, nullptr);
      if (length == 0) return std::nullopt;
      std::string text(static_cast<size_t>(length), '\0');
      WideCharToMultiByte(to.codePage, flags, wide, count, text.data(), length, nullptr, utf8 ? nullptr : &defaulted);
      if (defaulted || HasUndefinedByte(text, to)) return std::nullopt;
      return text;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to) {
  const Encoding* source = FindEncoding(from);
  const Encoding* target = FindEncoding(to);
  if (source == nullptr || target == nullptr) return std::nullopt;
  const std::optional<std::u16string> units = Decode(text, *source);
  if (!units || !WellFormed(*units)) return std::nullopt;
  return Encode(*units, *target);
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
  return ConvertText({reinterpret_cast<const char*>(&value), 4}, "UTF-32LE", "UTF-8");
}

}  // namespace kzv
