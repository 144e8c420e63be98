#include "lexer.h"

#include <cctype>
#include <cstdlib>

#include "rbhost/declaration.h"
#include "script_error.h"

namespace rbscript {

bool Token::is(TokenKind k, std::string_view t) const {
  if (kind != k) return false;
  return k == TokenKind::Name ? rbhost::EqualsIgnoringCase(text, t) : text == t;
}

namespace {

// The cast matters because the character functions are undefined for negative values, which a
// plain char can hold for bytes above 127.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)); }

class Lexer {
 public:
  explicit Lexer(std::string_view source) : src_(source) {}

  std::vector<Token> run() {
    while (pos_ < src_.size()) {
      char c = src_[pos_];
      if (c == ' ' || c == '\t') {
        ++pos_;
      } else if (c == '\n' || c == '\r') {
        // Added before the line count moves on, so the token carries the number of the line it
        // ends. Blank lines produce one too.
        add(TokenKind::EndOfLine, "");
        newLine();
      } else if (startsComment()) {
        // Stops before the line break, so a line with a comment still gets its EndOfLine.
        skipToEndOfLine();
      } else if (IsNameStart(c)) {
        name();
      } else if (IsDigit(c) || (c == '.' && pos_ + 1 < src_.size() && IsDigit(src_[pos_ + 1]) && !afterValue())) {
        // .5 is a number, but after a name or ")" the dot stays a symbol, as in a member access.
        number();
      } else if (c == '"') {
        string();
      } else if (c == '&') {
        prefixed();
      } else {
        symbol();
      }
    }
    // Ends the last line even when the text has no final line break.
    add(TokenKind::EndOfLine, "");
    add(TokenKind::EndOfFile, "");
    return std::move(tokens_);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(message, line_); }

  void add(TokenKind kind, std::string text) {
    Token token{kind, std::move(text), line_};
    tokens_.push_back(std::move(token));
  }

  bool atLineStart() const { return tokens_.empty() || tokens_.back().kind == TokenKind::EndOfLine; }
  bool afterValue() const {
    if (tokens_.empty()) return false;
    const Token& last = tokens_.back();
    return last.kind == TokenKind::Name || last.is(TokenKind::Symbol, ")");
  }

  bool startsCommentAt(size_t at) const {
    return src_[at] == '\'' || (src_[at] == '/' && at + 1 < src_.size() && src_[at + 1] == '/');
  }
  bool startsComment() const { return startsCommentAt(pos_); }

  void skipToEndOfLine() {
    while (pos_ < src_.size() && src_[pos_] != '\n' && src_[pos_] != '\r') ++pos_;
  }

  void newLine() {
    // A CR LF pair counts as one line break.
    if (src_[pos_] == '\r' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  // "_" followed by nothing but a comment on its line.
  bool continuesLine() const {
    // Looks ahead on a copy, leaving the position alone.
    size_t at = pos_;
    while (at < src_.size() && (src_[at] == ' ' || src_[at] == '\t')) ++at;
    return at >= src_.size() || src_[at] == '\n' || src_[at] == '\r' || startsCommentAt(at);
  }

  void name() {
    size_t start = pos_;
    while (pos_ < src_.size() && IsNameChar(src_[pos_])) ++pos_;
    std::string text(src_.substr(start, pos_ - start));
    // Only a lone underscore joins lines; _x is an ordinary name.
    if (text == "_" && continuesLine()) {
      skipToEndOfLine();
      // Counts the line without adding an EndOfLine, so the statement goes on while later errors
      // still report the right line.
      if (pos_ < src_.size()) newLine();
      return;
    }
    // Elsewhere in a line, rem is an ordinary name.
    if (atLineStart() && rbhost::EqualsIgnoringCase(text, "rem")) return skipToEndOfLine();
    add(TokenKind::Name, std::move(text));
  }

  void number() {
    size_t start = pos_;
    bool isDouble = false;
    while (pos_ < src_.size() && IsDigit(src_[pos_])) ++pos_;
    // The dot is taken only if a digit follows; otherwise it is left as a symbol.
    if (pos_ + 1 < src_.size() && src_[pos_] == '.' && IsDigit(src_[pos_ + 1])) {
      isDouble = true;
      ++pos_;
      while (pos_ < src_.size() && IsDigit(src_[pos_])) ++pos_;
    }
    if (pos_ < src_.size() && (src_[pos_] == 'e' || src_[pos_] == 'E')) {
      size_t exponent = pos_ + 1;
      if (exponent < src_.size() && (src_[exponent] == '+' || src_[exponent] == '-')) ++exponent;
      // Without a digit the exponent is not consumed, so 2e stops at the e and is refused below as
      // a bad number.
      if (exponent < src_.size() && IsDigit(src_[exponent])) {
        isDouble = true;
        pos_ = exponent;
        while (pos_ < src_.size() && IsDigit(src_[pos_])) ++pos_;
      }
    }
    std::string text(src_.substr(start, pos_ - start));
    if (pos_ < src_.size() && IsNameChar(src_[pos_])) {
      while (pos_ < src_.size() && IsNameChar(src_[pos_])) ++pos_;
      fail("bad number " + std::string(src_.substr(start, pos_ - start)));
    }
    double value = std::strtod(text.c_str(), nullptr);
    // A whole number too large for an Integer is a Double, as in REALbasic.
    if (!isDouble && value <= 2147483647.0) {
      // 2147483647 is an Integer and 2147483648 a Double. A minus sign is a separate symbol, so
      // -2147483648 also arrives as a minus and a Double.
      add(TokenKind::Integer, text);
      tokens_.back().integer = static_cast<int32_t>(value);
    } else {
      add(TokenKind::Double, text);
      tokens_.back().number = value;
    }
  }

  void string() {
    std::string text;
    ++pos_;
    for (;;) {
      // A string cannot run past the end of its line.
      if (pos_ >= src_.size() || src_[pos_] == '\n' || src_[pos_] == '\r') fail("unterminated string");
      if (src_[pos_] == '"') {
        // A doubled quote stands for one quote: "a""b" gives a"b.
        if (pos_ + 1 < src_.size() && src_[pos_ + 1] == '"') {
          text += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      text += src_[pos_++];
    }
    add(TokenKind::String, std::move(text));
  }

  // &hFFFF (an Integer) and &cRRGGBB (a Color).
  void prefixed() {
    char kind =
        pos_ + 1 < src_.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(src_[pos_ + 1]))) : 0;
    if (kind != 'h' && kind != 'c') fail("unexpected character '&'");
    pos_ += 2;
    size_t start = pos_;
    while (pos_ < src_.size() && IsHexDigit(src_[pos_])) ++pos_;
    std::string digits(src_.substr(start, pos_ - start));
    if (pos_ < src_.size() && IsNameChar(src_[pos_]))
      fail("bad hexadecimal digit '" + std::string(1, src_[pos_]) + "'");
    if (kind == 'h' && (digits.empty() || digits.size() > 8)) fail("&h needs 1 to 8 hexadecimal digits");
    if (kind == 'c' && digits.size() != 6) fail("&c needs 6 hexadecimal digits (RRGGBB)");
    add(kind == 'h' ? TokenKind::Integer : TokenKind::Color, "&" + std::string(1, kind) + digits);
    tokens_.back().integer = static_cast<int32_t>(std::strtoul(digits.c_str(), nullptr, 16));
  }

  void symbol() {
    static const char* const kTwoChar[] = {"<>", "<=", ">="};
    // Tried before single characters, or <= would come out as < and =.
    for (const char* s : kTwoChar) {
      if (src_.substr(pos_, 2) == s) {
        pos_ += 2;
        return add(TokenKind::Symbol, s);
      }
    }
    char c = src_[pos_];
    if (std::string_view("=<>+-*/\\(),.").find(c) == std::string_view::npos) {
      fail("unexpected character '" + std::string(1, c) + "'");
    }
    ++pos_;
    add(TokenKind::Symbol, std::string(1, c));
  }

  std::string_view src_;
  size_t pos_ = 0;
  int line_ = 1;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> Lex(std::string_view source) { return Lexer(source).run(); }

}  // namespace rbscript
