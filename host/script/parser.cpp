#include "parser.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "rbhost/declaration.h"
#include "script_error.h"

namespace rbscript {

namespace {

using rbhost::EqualsIgnoringCase;

// Words that cannot name a variable, parameter, method or type. A member name after "." is not
// checked against this list.
const char* const kReservedWords[] = {
    "AddHandler", "AddressOf", "And",   "As",  "ByRef",  "ByVal", "Dim",  "DownTo", "Else",
    "ElseIf",     "End",       "Exit",  "False", "For",  "Function", "If", "Mod",  "New",
    "Next",       "Nil",       "Not",   "Or",  "Return", "SetYieldHandler", "Step", "Sub", "Then",
    "To",         "True",      "Wend",  "While",
};

bool IsReserved(std::string_view name) {
  return std::any_of(std::begin(kReservedWords), std::end(kReservedWords),
                     [&](const char* word) { return EqualsIgnoringCase(name, word); });
}

// Names a token for an "expected ..., found ..." message; a string is described without quoting
// its contents.
std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::EndOfLine: return "the end of the line";
    case TokenKind::EndOfFile: return "the end of the script";
    case TokenKind::String: return "a string";
    case TokenKind::Name: return token.text;
    default: return "'" + token.text + "'";
  }
}

// The node is taken by value and moved, since nodes own their child expressions through ExprPtr.
template <typename Node>
ExprPtr MakeExpr(int line, Node node) {
  return std::make_unique<Expr>(Expr{line, std::move(node)});
}

// Only a plain name or a member can be followed by arguments; a literal or the result of another
// call cannot.
bool IsCallable(const Expr& e) {
  return std::holds_alternative<NameExpr>(e.node) || std::holds_alternative<MemberExpr>(e.node);
}

bool IsAssignable(const Expr& e) {
  if (IsCallable(e)) return true;
  const auto* call = std::get_if<CallExpr>(&e.node);
  // obj.Name(args) = value sets a member with arguments, but Name(args) = value is no assignment,
  // so "Print (1) = 2" prints the result of a comparison.
  return call != nullptr && std::holds_alternative<MemberExpr>(call->callee->node);
}

// Where the parser stands, which decides what Return and Exit may do.
enum class Context { Main, Sub, Function };

// A larger value binds tighter. kNot has no entry in the operator table, as Not is a prefix;
// operand uses it.
enum Precedence { kOr = 1, kAnd, kNot, kComparison, kAdditive, kMultiplicative };

struct BinaryOperator {
  const char* text;
  bool word;  // a keyword, else a symbol
  BinaryOp op;
  int precedence;
};

// Operators with equal precedence end up in one chain, so a new entry's precedence also decides
// which others it groups with.
const BinaryOperator kBinaryOperators[] = {
    {"Or", true, BinaryOp::Or, kOr},
    {"And", true, BinaryOp::And, kAnd},
    {"=", false, BinaryOp::Equal, kComparison},
    {"<>", false, BinaryOp::NotEqual, kComparison},
    {"<", false, BinaryOp::Less, kComparison},
    {">", false, BinaryOp::Greater, kComparison},
    {"<=", false, BinaryOp::LessEqual, kComparison},
    {">=", false, BinaryOp::GreaterEqual, kComparison},
    {"+", false, BinaryOp::Add, kAdditive},
    {"-", false, BinaryOp::Subtract, kAdditive},
    {"*", false, BinaryOp::Multiply, kMultiplicative},
    {"/", false, BinaryOp::Divide, kMultiplicative},
    {"\\", false, BinaryOp::IntegerDivide, kMultiplicative},
    {"Mod", true, BinaryOp::Modulo, kMultiplicative},
};

// Brackets, prefix operators, argument lists, members taken of a value, and blocks each
// nest one level. Parsing, running and freeing a script recurse once per level, so a fixed
// bound keeps every script within the stack: 200 levels take under 1 MB even in the
// sanitizer build, which fits in the quarter of the stack left at the deepest Sub call.
constexpr int kMaxNesting = 200;

// Words that end or divide a block. Met where a statement should begin, they get a message of
// their own.
const char* const kClosers[] = {"End", "Next", "Wend", "Else", "ElseIf"};

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

  Program program() {
    Program result;
    for (;;) {
      skipEmptyLines();
      if (peek().kind == TokenKind::EndOfFile) break;
      // Methods are recognised only here, at the top level; statement refuses them elsewhere.
      if (peekWord("Sub") || peekWord("Function")) {
        result.methods.push_back(method());
      } else {
        result.main.push_back(statement());
        endOfStatement();
      }
    }
    return result;
  }

 private:
  // Tokens.
  const Token& peek(size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
  // Stays on the last token, so reading at the end returns EndOfFile again and again instead of
  // running off the list. The reference points into the token list and stays valid after the
  // position moves.
  const Token& next() {
    const Token& token = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return token;
  }
  bool peekWord(std::string_view word, size_t ahead = 0) const { return peek(ahead).is(TokenKind::Name, word); }
  bool peekSymbol(std::string_view symbol) const { return peek().is(TokenKind::Symbol, symbol); }
  bool acceptWord(std::string_view word) {
    if (!peekWord(word)) return false;
    next();
    return true;
  }
  bool acceptSymbol(std::string_view symbol) {
    if (!peekSymbol(symbol)) return false;
    next();
    return true;
  }
  bool atEndOfStatement() const {
    TokenKind kind = peek().kind;
    // Else ends a statement only within a single-line If. In "If a Then Beep Else Print 1" the
    // call of Beep would otherwise take Else for its first argument.
    return kind == TokenKind::EndOfLine || kind == TokenKind::EndOfFile || (singleLineIf_ > 0 && peekWord("Else"));
  }

  // Messages are made out of line: the functions that recurse keep small frames.
  [[noreturn, gnu::noinline]] void fail(std::string_view message) const {
    throw ScriptError(std::string(message), peek().line);
  }
  // "<the current token><what follows>", e.g. "Wend without a block to close".
  [[noreturn, gnu::noinline]] void failAtToken(std::string_view message) const {
    fail(peek().text + std::string(message));
  }
  [[noreturn, gnu::noinline]] void expected(std::string_view what) const {
    fail("expected " + std::string(what) + ", found " + Describe(peek()));
  }
  [[noreturn, gnu::noinline]] void expectedSymbol(std::string_view symbol) const {
    expected("'" + std::string(symbol) + "'");
  }

  void expectWord(std::string_view word, std::string_view what) {
    if (!acceptWord(word)) expected(what);
  }
  void expectSymbol(std::string_view symbol) {
    if (!acceptSymbol(symbol)) expectedSymbol(symbol);
  }
  // Refusing reserved words here makes a forgotten name show up at once: in "Dim As Integer" the
  // error is at As.
  std::string name(std::string_view what) {
    if (peek().kind != TokenKind::Name || IsReserved(peek().text)) expected(what);
    return next().text;
  }
  void skipEmptyLines() {
    while (peek().kind == TokenKind::EndOfLine) next();
  }
  // Only checks; the line end itself is consumed later by skipEmptyLines.
  void endOfStatement() {
    if (peek().kind != TokenKind::EndOfLine && peek().kind != TokenKind::EndOfFile) {
      expected("the end of the statement");
    }
  }

  // Subs and Functions.
  MethodDef method() {
    MethodDef m;
    m.line = peek().line;
    bool isFunction = acceptWord("Function");
    if (!isFunction) expectWord("Sub", "Sub");
    m.name = name("the name of the " + std::string(isFunction ? "Function" : "Sub"));
    // Parentheses are optional without parameters: both "Sub A" and "Sub A()" skip the loop, the
    // second with its ")" already consumed by this condition.
    if (acceptSymbol("(") && !acceptSymbol(")")) {
      do {
        ParamDef param;
        if (acceptWord("ByRef")) {
          param.byRef = true;
        } else {
          // ByVal is the default, so it is accepted and leaves no trace.
          acceptWord("ByVal");
        }
        param.name = name("a parameter name");
        expectWord("As", "As and the parameter's type");
        param.type = name("a type");
        m.params.push_back(std::move(param));
      } while (acceptSymbol(","));
      expectSymbol(")");
    }
    if (isFunction) {
      expectWord("As", "As and the Function's result type");
      m.resultType = name("a type");
    }
    endOfStatement();
    // Set before the body is parsed, because Return and Exit are checked against it. Methods
    // cannot nest, so going back to Main afterwards is enough.
    context_ = isFunction ? Context::Function : Context::Sub;
    const char* kind = isFunction ? "Function" : "Sub";
    m.body = block({"End"}, kind, m.line);
    // block stopped in front of End. The word after it must match the opening one, so a Function
    // closed by "End Sub" is refused.
    next();
    expectWord(kind, std::string("End ") + kind);
    endOfStatement();
    context_ = Context::Main;
    return m;
  }

  // Statements up to one of `enders` at the start of a line (not consumed).
  Block block(std::initializer_list<const char*> enders, const char* opening, int openingLine) {
    Nesting nesting(*this);
    Block statements;
    for (;;) {
      skipEmptyLines();
      // Reported at the line that opened the block, as the end of the script would not show which
      // one is open.
      if (peek().kind == TokenKind::EndOfFile) NotClosed(opening, openingLine);
      // Closing words are looked for before a statement is parsed, since statement would refuse
      // them as closing nothing.
      for (const char* ender : enders) {
        if (peekWord(ender)) return statements;
      }
      statements.push_back(statement());
      endOfStatement();
    }
  }

  [[noreturn, gnu::noinline]] static void NotClosed(std::string_view opening, int line) {
    // For and While close with a word of their own, everything else with End and the opening word.
    std::string closing = opening == "For" ? "Next" : opening == "While" ? "Wend" : "End " + std::string(opening);
    throw ScriptError(std::string(opening) + " is not closed (expected " + closing + ")", line);
  }

  // Each kind of statement is parsed in a frame of its own, so that block, statement and
  // the statements holding blocks, which recur once per level of nesting, stay small.
  Stmt statement() {
    int line = peek().line;
    if (peek().kind != TokenKind::Name) return expressionStatement(line);
    if (acceptWord("Dim")) return dim(line);
    if (acceptWord("If")) return ifStatement(line);
    if (acceptWord("For")) return forStatement(line);
    if (acceptWord("While")) return whileStatement(line);
    if (acceptWord("Return")) return returnStatement(line);
    if (acceptWord("Exit")) return exitStatement(line);
    if (acceptWord("AddHandler")) return addHandler(line);
    if (acceptWord("SetYieldHandler")) return setYieldHandler(line);
    if (peekWord("Sub") || peekWord("Function")) failAtToken(" inside a Sub, a Function or a block");
    for (const char* closer : kClosers) {
      if (peekWord(closer)) failAtToken(" without a block to close");
    }
    // This comes after the keywords handled above and catches the rest, such as Then or To. Names
    // that are not reserved begin a call or an assignment.
    if (IsReserved(peek().text)) expected("a statement");
    return expressionStatement(line);
  }

  [[gnu::noinline]] Stmt dim(int statementLine) {
    DimStmt d;
    do {
      d.names.push_back(name("a variable name"));
    } while (acceptSymbol(","));
    expectWord("As", "As and the variable's type");
    // The line of the type is kept apart from that of the statement, for the New expression made
    // below.
    int line = peek().line;
    if (acceptWord("New")) {
      d.type = name("a class name");
      // "Dim f As New Foo(1)" is stored as type Foo with the value New Foo(1). Several names
      // before As share this one value expression.
      d.value = MakeExpr(line, NewExpr{d.type, optionalArguments()});
      return {statementLine, std::move(d)};
    }
    d.type = name("a type");
    if (acceptSymbol("=")) {
      if (d.names.size() > 1) fail("only a Dim of one variable can give it a value");
      d.value = expression();
    }
    return {statementLine, std::move(d)};
  }

  // Gives an empty list both for no parentheses and for "()"; a caller that must tell them apart
  // has to look at the token first. A level of nesting is taken only when there are arguments to
  // parse.
  ExprList optionalArguments() {
    ExprList args;
    if (acceptSymbol("(") && !acceptSymbol(")")) {
      Nesting nesting(*this);
      do {
        args.push_back(expression());
      } while (acceptSymbol(","));
      expectSymbol(")");
    }
    return args;
  }

  [[gnu::noinline]] Stmt ifStatement(int line) {
    IfStmt s;
    ExprPtr condition = expression();
    expectWord("Then", "Then after the condition");
    // Whatever follows Then on the same line makes this the single-line form, which has no End If.
    if (!atEndOfStatement()) return {line, singleLineIf(std::move(condition))};
    // std::move is only a cast here; the condition is really moved when the pair is built, after
    // the block has been parsed.
    s.branches.emplace_back(std::move(condition), block({"ElseIf", "Else", "End"}, "If", line));
    while (acceptWord("ElseIf")) {
      ExprPtr more = expression();
      expectWord("Then", "Then after the condition");
      s.branches.emplace_back(std::move(more), block({"ElseIf", "Else", "End"}, "If", line));
    }
    if (acceptWord("Else")) s.otherwise = block({"End"}, "If", line);
    if (peekWord("ElseIf") || peekWord("Else")) failAtToken(" after Else");
    // The blocks stop in front of End, so it is consumed here before If is required.
    next();
    expectWord("If", "End If");
    return {line, std::move(s)};
  }

  // If condition Then statement [Else statement]
  [[gnu::noinline]] IfStmt singleLineIf(ExprPtr condition) {
    IfStmt s;
    Nesting nesting(*this);
    // A count and not a flag, because these forms nest. In "If a Then If b Then X Else Y Else Z"
    // the inner If takes the first Else, and the count is still 1 when Y ends, so the second Else
    // goes to the outer If.
    ++singleLineIf_;
    Block then;
    then.push_back(statement());
    s.branches.emplace_back(std::move(condition), std::move(then));
    if (acceptWord("Else")) s.otherwise.push_back(statement());
    --singleLineIf_;
    return s;
  }

  // Reads the header in fixed order: variable, optional type, start, To or DownTo, end, optional
  // Step. The loop is listed in loops_ just while its body is parsed, so an Exit after Next no
  // longer finds it.
  [[gnu::noinline]] Stmt forStatement(int line) {
    ForStmt s;
    s.variable = name("the loop variable");
    if (acceptWord("As")) s.declaredType = name("a type");
    expectSymbol("=");
    s.from = expression();
    if (acceptWord("DownTo")) {
      s.down = true;
    } else {
      expectWord("To", "To");
    }
    s.to = expression();
    if (acceptWord("Step")) s.step = expression();
    loops_.push_back(ExitKind::For);
    s.body = block({"Next"}, "For", line);
    loops_.pop_back();
    next();
    // The name after Next is optional, but if one is given it must be that of this loop.
    if (peek().kind == TokenKind::Name) closingNext(s.variable);
    return {line, std::move(s)};
  }

  // Next with the loop variable's name.
  [[gnu::noinline]] void closingNext(const std::string& variable) {
    std::string named = name("the loop variable");
    // Case does not matter: "Next I" closes "For i".
    if (!EqualsIgnoringCase(named, variable)) fail("Next " + named + " does not close For " + variable);
  }

  [[gnu::noinline]] Stmt whileStatement(int line) {
    WhileStmt s;
    s.condition = expression();
    // Pushed and popped around the body, so that Exit inside it finds a While loop.
    loops_.push_back(ExitKind::While);
    s.body = block({"Wend"}, "While", line);
    loops_.pop_back();
    next();
    return {line, std::move(s)};
  }

  [[gnu::noinline]] Stmt returnStatement(int line) {
    ReturnStmt s;
    if (context_ == Context::Function) {
      // Else counts as an end here too, so a Return without a value before Else in a single-line
      // If is recognised.
      if (atEndOfStatement()) fail("Return in a Function needs a value");
      s.value = expression();
    } else if (!atEndOfStatement()) {
      fail(context_ == Context::Sub ? "a Sub cannot return a value" : "the main program cannot return a value");
    }
    return {line, std::move(s)};
  }

  // Exit leaves the innermost loop, or the method when there is none.
  [[gnu::noinline]] Stmt exitStatement(int line) {
    // Looks through all open loops, not just the innermost: Exit For inside a While is accepted
    // when a For surrounds both. Methods cannot stand inside loops, so loops_ holds only loops of
    // the current method or main program.
    auto inLoop = [&](ExitKind kind) { return std::find(loops_.begin(), loops_.end(), kind) != loops_.end(); };
    if (acceptWord("For")) {
      if (!inLoop(ExitKind::For)) fail("Exit For outside a For loop");
      return {line, ExitStmt{ExitKind::For}};
    }
    if (acceptWord("While")) {
      if (!inLoop(ExitKind::While)) fail("Exit While outside a While loop");
      return {line, ExitStmt{ExitKind::While}};
    }
    for (auto [word, context] : {std::pair{"Sub", Context::Sub}, std::pair{"Function", Context::Function}}) {
      if (acceptWord(word)) {
        // Exit Sub is valid only in a Sub and Exit Function only in a Function; both become the
        // same Method exit.
        if (context_ != context) fail(std::string("Exit ") + word + " outside a " + word);
        return {line, ExitStmt{ExitKind::Method}};
      }
    }
    return {line, ExitStmt{loops_.empty() ? ExitKind::Method : loops_.back()}};
  }

  [[gnu::noinline]] Stmt addHandler(int line) {
    AddHandlerStmt s;
    // The event is parsed as an ordinary member and then split: a.b.Click gives the object a.b and
    // the event Click. A target ending in anything but a member, such as a call with arguments, is
    // refused.
    ExprPtr target = postfix();
    auto* member = std::get_if<MemberExpr>(&target->node);
    if (member == nullptr) fail("AddHandler needs an object's event: AddHandler obj.EventName, AddressOf SubName");
    s.object = std::move(member->object);
    s.event = member->name;
    expectSymbol(",");
    expectWord("AddressOf", "AddressOf and the name of the handler");
    s.handler = name("the name of the handler");
    return {line, std::move(s)};
  }

  [[gnu::noinline]] Stmt setYieldHandler(int line) {
    SetYieldHandlerStmt s;
    // Nil leaves the handler name as it was constructed.
    if (!acceptWord("Nil")) {
      expectWord("AddressOf", "AddressOf and the name of a Sub, or Nil");
      s.handler = name("the name of the Sub");
    }
    return {line, std::move(s)};
  }

  // An assignment, or a call with or without parentheses: "Print a, b", "Print(a)",
  // "Print (a + b) * 2", "obj.Update f, True, 0".
  Stmt expressionStatement(int line) {
    size_t start = pos_;
    ExprPtr e = postfix();
    // After something assignable the first "=" always assigns. Any further "=" belongs to the
    // value, so "a = b = c" gives a the result of comparing b with c.
    if (peekSymbol("=") && IsAssignable(*e)) {
      next();
      return {line, AssignStmt{std::move(e), expression()}};
    }
    if (atEndOfStatement()) {
      // A lone name or member is a call without arguments and is kept as it stands; a literal, for
      // example, is refused.
      if (!IsCallable(*e) && !std::holds_alternative<CallExpr>(e->node)) {
        throw ScriptError("expected a statement, found a value", e->line);
      }
      return {line, CallStmt{std::move(e)}};
    }
    // Arguments without parentheses follow; a parenthesised group parsed as the call's
    // arguments is read again as the start of the first argument.
    if (lastCallGroup_ != kNone && lastCallEnd_ == pos_) {
      // For "Print (a + b) * 2", postfix has read Print(a + b) and stopped at "*". Going back to
      // the "(" and keeping only the callee lets expression read (a + b) * 2 as one argument.
      pos_ = lastCallGroup_;
      e = std::move(std::get<CallExpr>(e->node).callee);
    }
    if (!IsCallable(*e)) {
      // Back to the first token, so the message names what the statement began with and not what
      // followed it.
      pos_ = start;
      expected("a statement");
    }
    // Read before e is moved into the call below, since the order in which arguments are evaluated
    // is not fixed.
    int calleeLine = e->line;
    ExprList args;
    do {
      args.push_back(expression());
    } while (acceptSymbol(","));
    return {line, CallStmt{MakeExpr(calleeLine, CallExpr{std::move(e), std::move(args)})}};
  }

  // Expressions by precedence climbing: a run of operators of one precedence becomes one
  // chain, and only a tighter operator (or a bracket) goes a level deeper.
  ExprPtr expression() { return operators(kOr); }

  // An expression whose operators bind at least as tightly as `loosest`.
  ExprPtr operators(int loosest) {
    ExprPtr left = operand(loosest);
    // Each turn takes one run of equal precedence. In "a * b + c" the first turn builds the chain
    // a * b, and the second makes it the first operand of a chain with + c.
    while (const BinaryOperator* op = peekOperator(loosest)) {
      const int precedence = op->precedence;
      int line = left->line;
      ChainExpr chain{std::move(left), {}};
      for (; op != nullptr && op->precedence == precedence; op = peekOperator(precedence)) {
        next();
        // One level tighter, so an operand stops at the next operator of the same run: "8 - 3 - 2"
        // becomes 8 followed by - 3 and - 2, ready to be applied from left to right.
        chain.rest.push_back({op->op, operators(precedence + 1)});
      }
      left = MakeExpr(line, std::move(chain));
    }
    return left;
  }

  // An operator looser than the limit gives null and stays unread for a caller further out.
  const BinaryOperator* peekOperator(int loosest) const {
    for (const BinaryOperator& op : kBinaryOperators) {
      if (op.precedence >= loosest && (op.word ? peekWord(op.text) : peekSymbol(op.text))) return &op;
    }
    return nullptr;
  }

  // Not binds looser than a comparison and tighter than And.
  ExprPtr operand(int loosest) {
    // "Not a = b" negates the comparison, while "Not a And b" negates only a. As an operand of a
    // comparison or of arithmetic, Not is left to unary and ends as "expected a value", so it
    // needs brackets there.
    if (loosest > kNot || !peekWord("Not")) return unary();
    int line = next().line;
    Nesting nesting(*this);
    return MakeExpr(line, UnaryExpr{UnaryOp::Not, operators(kNot)});
  }

  // A minus binds tighter than the binary operators but looser than members and calls: "-a * b" is
  // (-a) * b, and "-a.b(1)" negates what a.b(1) gives.
  ExprPtr unary() {
    if (!peekSymbol("-")) return postfix();
    int line = next().line;
    Nesting nesting(*this);
    return MakeExpr(line, UnaryExpr{UnaryOp::Negate, unary()});
  }

  // Each member taken of a value wraps it one level deeper.
  ExprPtr postfix() {
    ExprPtr e = primary();
    // A call inside brackets, as in "(f(1))", has set this while primary ran; it must not pass for
    // a call that ends this expression.
    lastCallGroup_ = kNone;
    // Starts without a level and gains one per member, so a long a.b.c... counts toward the limit.
    // All are given back when the function returns.
    Nesting members(*this, 0);
    for (;;) {
      if (acceptSymbol(".")) {
        members.deeper();
        int line = peek().line;
        // Any name will do, even a reserved word, because after "." it cannot be taken for a
        // keyword.
        if (peek().kind != TokenKind::Name) expected("a member name after '.'");
        e = MakeExpr(line, MemberExpr{std::move(e), next().text});
        lastCallGroup_ = kNone;
      } else if (peekSymbol("(")) {
        // Also refuses a second argument list straight after a first, as in f(1)(2).
        if (!IsCallable(*e)) fail("only a method can be called with arguments");
        size_t group = pos_;
        int line = e->line;
        ExprList args = optionalArguments();
        e = MakeExpr(line, CallExpr{std::move(e), std::move(args)});
        // Set after the arguments are parsed, since calls among them overwrite both fields.
        lastCallGroup_ = group;
        lastCallEnd_ = pos_;
      } else {
        return e;
      }
    }
  }

  ExprPtr primary() {
    if (acceptSymbol("(")) {
      Nesting nesting(*this);
      ExprPtr inner = expression();
      expectSymbol(")");
      // Brackets leave no node of their own; the grouping shows only in the shape of the tree.
      return inner;
    }
    int line = peek().line;
    // The braces matter: they evaluate from left to right, so the class name is read before its
    // arguments.
    if (acceptWord("New")) return MakeExpr(line, NewExpr{name("a class name after New"), optionalArguments()});
    return simpleValue();
  }

  // A literal or a name.
  [[gnu::noinline]] ExprPtr simpleValue() {
    const Token& token = peek();
    LiteralExpr literal;
    switch (token.kind) {
      case TokenKind::Integer:
      // A color literal becomes an Integer literal, in line with how Convert treats Color.
      case TokenKind::Color:
        literal.type = LiteralExpr::Type::Integer;
        literal.integer = token.integer;
        break;
      case TokenKind::Double:
        literal.type = LiteralExpr::Type::Double;
        literal.number = token.number;
        break;
      case TokenKind::String:
        literal.type = LiteralExpr::Type::String;
        literal.text = token.text;
        break;
      case TokenKind::Name:
        if (peekWord("True") || peekWord("False")) {
          literal.type = LiteralExpr::Type::Boolean;
          literal.boolean = peekWord("True");
        } else if (peekWord("Nil")) {
          literal.type = LiteralExpr::Type::Nil;
        } else if (peekWord("AddressOf")) {
          fail("AddressOf is only for AddHandler and SetYieldHandler");
        } else if (IsReserved(token.text)) {
          // Reserved words are refused here, so a missing operand, as in "a + Then", is reported
          // at the word found instead.
          expected("a value");
        } else {
          next();
          return MakeExpr(token.line, NameExpr{token.text});
        }
        break;
      default: expected("a value");
    }
    // Literals are consumed here, after the switch, so the failing cases above still point at the
    // offending token.
    next();
    return MakeExpr(token.line, std::move(literal));
  }

  // Levels of nesting held while a construct is parsed; past kMaxNesting the script is refused.
  class Nesting {
   public:
    explicit Nesting(Parser& parser, int levels = 1) : parser_(parser) {
      for (int i = 0; i < levels; ++i) deeper();
    }
    // Gives back exactly the levels taken, on every way out of the construct.
    ~Nesting() { parser_.depth_ -= levels_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

    void deeper() {
      if (parser_.depth_ == kMaxNesting) {
        parser_.fail("nested too deep: more than " + std::to_string(kMaxNesting) +
                     " levels of brackets, operators, calls and blocks");
      }
      ++parser_.depth_;
      ++levels_;
    }

   private:
    Parser& parser_;
    int levels_ = 0;
  };

  // The largest size_t, which no token position can reach.
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // Not a copy: the list must outlive the parser.
  const std::vector<Token>& tokens_;
  size_t pos_ = 0;
  Context context_ = Context::Main;
  // The loops open around the current token, innermost last.
  std::vector<ExitKind> loops_;
  // How many single-line Ifs are being parsed; above 0, Else ends a statement.
  int singleLineIf_ = 0;
  int depth_ = 0;  // levels of nesting around the current token
  size_t lastCallGroup_ = kNone;  // where the last postfix call's "(" was, when it ended the expression
  // The position just after that call's ")". expressionStatement compares it with pos_ to be sure
  // that the call was the last thing read.
  size_t lastCallEnd_ = kNone;
};

}  // namespace

// Each call makes a new Parser, so no state carries over from one script to another.
Program Parse(const std::vector<Token>& tokens) { return Parser(tokens).program(); }

}  // namespace rbscript
