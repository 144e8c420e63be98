// The one text conversion answers alike on every side it is built for: through iconv on
// Linux and through the Windows code pages under Wine. Valid text converts to the same
// bytes; invalid input and characters the target lacks fail on both.
#include <gtest/gtest.h>

#include <kzv/text_conversion.h>

#include <optional>
#include <string>

namespace {

using kzv::ConvertText;

const std::string kUtf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";                        // a é € 𝄞
const std::string kUtf16 = std::string("a\0\xE9\0\xAC\x20\x34\xD8\x1E\xDD", 10);  // the same, little-endian

TEST(TextConversion, ConvertsBetweenEveryEncodingOfTheHost) {
  const struct {
    const char* from;
    const char* to;
    std::string text;
    std::string expected;
  } cases[] = {
      {"UTF-8", "UTF-16LE", kUtf8, kUtf16},
      {"UTF-16LE", "UTF-8", kUtf16, kUtf8},
      {"UTF-8", "UTF-8", kUtf8, kUtf8},
      {"UTF-8", "WINDOWS-1252", "\xE2\x82\xAC\xC3\xA9", "\x80\xE9"},
      {"WINDOWS-1252", "UTF-8", "\x80\xE9", "\xE2\x82\xAC\xC3\xA9"},
      {"UTF-8", "MACINTOSH", "\xC3\xA9\xE2\x80\xA0", "\x8E\xA0"},  // é †
      {"MACINTOSH", "UTF-8", "\x8E\xA0", "\xC3\xA9\xE2\x80\xA0"},
      {"MACINTOSH", "WINDOWS-1252", "\x8E", "\xE9"},
      {"ASCII", "UTF-16LE", "ab", std::string("a\0b\0", 4)},
      {"UTF-8", "ASCII", "plain", "plain"},
      {"UTF-8", "UTF-16LE", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    EXPECT_EQ(ConvertText(c.text, c.from, c.to), std::optional<std::string>(c.expected));
  }
}

TEST(TextConversion, InvalidInputAndMissingCharactersFail) {
  const struct {
    const char* from;
    const char* to;
    std::string text;
  } cases[] = {
      {"UTF-8", "UTF-16LE", "\xC3"},              // cut short
      {"UTF-8", "UTF-16LE", "\xC0\xAF"},          // overlong
      {"UTF-8", "UTF-16LE", "\xED\xA0\x80"},      // a surrogate
      {"UTF-8", "UTF-16LE", "\xF4\x90\x80\x80"},  // past U+10FFFF
      {"UTF-8", "UTF-8", "\xFF"},
      {"UTF-16LE", "UTF-8", std::string("\x00\xD8", 2)},      // a lone high surrogate
      {"UTF-16LE", "UTF-16LE", std::string("\x00\xDC", 2)},   // a lone low surrogate
      {"UTF-16LE", "UTF-8", std::string("a\0b", 3)},          // an odd byte
      {"WINDOWS-1252", "UTF-8", "\x81"},                      // no character there
      {"UTF-8", "WINDOWS-1252", "\xC2\x81"},                  // U+0081 has no byte
      {"UTF-8", "WINDOWS-1252", "\xC4\x81"},                  // ā
      {"UTF-8", "MACINTOSH", "\xE4\xB8\x80"},                 // a CJK character
      {"ASCII", "UTF-8", "\x80"},
      {"UTF-8", "ASCII", "\xC3\xA9"},
      {"UTF-8", "NO-SUCH-ENCODING", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to + ": " + testing::PrintToString(c.text));
    EXPECT_EQ(ConvertText(c.text, c.from, c.to), std::nullopt);
  }
}

TEST(TextConversion, Utf16AndCodePoints) {
  EXPECT_EQ(kzv::Utf16FromUtf8(kUtf8), std::u16string(u"a\u00E9\u20AC\U0001D11E"));
  EXPECT_EQ(kzv::Utf8FromUtf16(u"a\u00E9\u20AC\U0001D11E"), kUtf8);
  EXPECT_EQ(kzv::Utf8FromUtf16(std::u16string(1, u'\xDC00')), std::nullopt);
  EXPECT_EQ(kzv::Utf8FromCodePoint(0x1D11E), std::optional<std::string>("\xF0\x9D\x84\x9E"));
  EXPECT_EQ(kzv::Utf8FromCodePoint(0x7F), std::optional<std::string>("\x7F"));
  EXPECT_EQ(kzv::Utf8FromCodePoint(0xD800), std::nullopt);
  EXPECT_EQ(kzv::Utf8FromCodePoint(0x110000), std::nullopt);
}

}  // namespace
