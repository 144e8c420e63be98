/*
 * Parses declarations such as "Name(byref a as integer, b as string) as double" into a name,
 * parameters and a result type. ParseDeclaration drives a Scanner from left to right without
 * building tokens first, and each type name goes through ParseType. Text that does not fit throws
 * a HostError quoting the whole declaration.
 */
#include "rbhost/declaration.h"

#include <cctype>

#include "rbhost/error.h"

namespace rbhost {

namespace {
// Names are ASCII: only A-Z fold, whatever the locale.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// Does not fail: a name outside the table is taken as a class name and becomes Object. The name is
// kept as written, so "Single" still reads so although its kind is Double.
TypeRef ParseType(std::string_view name) {
  struct Known {
    const char* name;
    TypeKind kind;
  };
  static const Known kKnown[] = {
      {"integer", TypeKind::Integer}, {"double", TypeKind::Double}, {"single", TypeKind::Double},
      {"boolean", TypeKind::Boolean}, {"color", TypeKind::Color},   {"string", TypeKind::String},
  };
  for (const Known& known : kKnown) {
    if (EqualsIgnoringCase(name, known.name)) return {known.kind, std::string(name)};
  }
  return {TypeKind::Object, std::string(name)};
}

namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void skipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool atEnd() {
    skipSpace();
    return pos_ >= text_.size();
  }
  bool accept(char c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Dots belong to a word, so a qualified name is read as one. An empty word is an error. The
  // result is a view into the scanned text and is valid as long as that text is.
  std::string_view word() {
    skipSpace();
    size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '.')) {
      ++pos_;
    }
    if (start == pos_) fail("a name");
    return text_.substr(start, pos_ - start);
  }
  // Reads a whole word before comparing, so "asset" is not taken for "as"; on a mismatch the
  // position goes back and the word can be read again.
  bool acceptWord(std::string_view keyword) {
    skipSpace();
    size_t save = pos_;
    if (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) {
      if (EqualsIgnoringCase(word(), keyword)) return true;
    }
    pos_ = save;
    return false;
  }
  [[noreturn]] void fail(const char* expected) const {
    throw HostError("bad declaration \"" + std::string(text_) + "\": expected " + expected);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

TypeRef ParseAsType(Scanner& in) {
  if (!in.acceptWord("as")) in.fail("'as'");
  return ParseType(in.word());
}

}  // namespace

Declaration ParseDeclaration(std::string_view text) {
  Scanner in(text);
  Declaration decl;
  decl.text = std::string(text);
  decl.name = std::string(in.word());
  if (in.accept('(')) {
    // Empty parentheses mean the same as none.
    if (!in.accept(')')) {
      do {
        Parameter param;
        if (in.acceptWord("byref")) {
          param.byRef = true;
        } else {
          // The answer is ignored because by value is the default already.
          in.acceptWord("byval");
        }
        param.name = std::string(in.word());
        param.type = ParseAsType(in);
        decl.params.push_back(std::move(param));
      } while (in.accept(','));
      if (!in.accept(')')) in.fail("')'");
    }
  }
  // Without a result clause, `result` keeps its default.
  if (!in.atEnd()) decl.result = ParseAsType(in);
  if (!in.atEnd()) in.fail("the end");
  return decl;
}

}  // namespace rbhost
