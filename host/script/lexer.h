// The script's text as tokens. Names and keywords are one kind of token: the parser tells
// keywords apart, case-insensitively, as REALbasic does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rbscript {

enum class TokenKind { Name, Integer, Double, String, Color, Symbol, EndOfLine, EndOfFile };

struct Token {
  TokenKind kind;
  std::string text;  // a name as written, a string's characters, a symbol ("<=", "(")
  int line = 0;
  int32_t integer = 0;  // Integer and Color
  double number = 0;    // Double

  bool is(TokenKind k, std::string_view t) const;  // symbols exactly, names ignoring case
};

// Comments ("//", "'", "Rem") are dropped; a "_" at the end of a line joins it to the next.
// Throws ScriptError for a character or literal that cannot start a token.
std::vector<Token> Lex(std::string_view source);

}  // namespace rbscript
