#include "parser.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "rbhost/declaration.h"
#include "script_error.h"

namespace rbscript {

namespace {

using rbhost::EqualsIgnoringCase;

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

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::EndOfLine: return "the end of the line";
    case TokenKind::EndOfFile: return "the end of the script";
    case TokenKind::String: return "a string";
    case TokenKind::Name: return token.text;
    default: return "'" + token.text + "'";
  }
}

template <typename Node>
ExprPtr MakeExpr(int line, Node node) {
  return std::make_unique<Expr>(Expr{line, std::move(node)});
}

bool IsCallable(const Expr& e) {
  return std::holds_alternative<NameExpr>(e.node) || std::holds_alternative<MemberExpr>(e.node);
}

bool IsAssignable(const Expr& e) {
  if (IsCallable(e)) return true;
  const auto* call = std::get_if<CallExpr>(&e.node);
  return call != nullptr && std::holds_alternative<MemberExpr>(call->callee->node);
}

enum class Context { Main, Sub, Function };

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

  Program program() {
    Program result;
    for (;;) {
      skipEmptyLines();
      if (peek().kind == TokenKind::EndOfFile) break;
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
    return kind == TokenKind::EndOfLine || kind == TokenKind::EndOfFile || (singleLineIf_ > 0 && peekWord("Else"));
  }

  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(message, peek().line); }
  [[noreturn]] void expected(const std::string& what) const {
    fail("expected " + what + ", found " + Describe(peek()));
  }

  void expectWord(std::string_view word, const std::string& what) {
    if (!acceptWord(word)) expected(what);
  }
  void expectSymbol(std::string_view symbol) {
    if (!acceptSymbol(symbol)) expected("'" + std::string(symbol) + "'");
  }
  std::string name(const std::string& what) {
    if (peek().kind != TokenKind::Name || IsReserved(peek().text)) expected(what);
    return next().text;
  }
  void skipEmptyLines() {
    while (peek().kind == TokenKind::EndOfLine) next();
  }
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
    if (acceptSymbol("(") && !acceptSymbol(")")) {
      do {
        ParamDef param;
        if (acceptWord("ByRef")) {
          param.byRef = true;
        } else {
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
    context_ = isFunction ? Context::Function : Context::Sub;
    const char* kind = isFunction ? "Function" : "Sub";
    m.body = block({"End"}, kind, m.line);
    next();
    expectWord(kind, std::string("End ") + kind);
    endOfStatement();
    context_ = Context::Main;
    return m;
  }

  // Statements up to one of `enders` at the start of a line (not consumed).
  Block block(std::initializer_list<const char*> enders, const char* opening, int openingLine) {
    Block statements;
    for (;;) {
      skipEmptyLines();
      if (peek().kind == TokenKind::EndOfFile) {
        throw ScriptError(std::string(opening) + " is not closed (expected " + closing(opening) + ")", openingLine);
      }
      for (const char* ender : enders) {
        if (peekWord(ender)) return statements;
      }
      statements.push_back(statement());
      endOfStatement();
    }
  }

  static std::string closing(std::string_view opening) {
    if (opening == "For") return "Next";
    if (opening == "While") return "Wend";
    return "End " + std::string(opening);
  }

  Stmt statement() {
    int line = peek().line;
    if (peek().kind != TokenKind::Name) return expressionStatement(line);
    if (acceptWord("Dim")) return {line, dim()};
    if (acceptWord("If")) return {line, ifStatement(line)};
    if (acceptWord("For")) return {line, forStatement(line)};
    if (acceptWord("While")) return {line, whileStatement(line)};
    if (acceptWord("Return")) return {line, returnStatement()};
    if (acceptWord("Exit")) return {line, exitStatement()};
    if (acceptWord("AddHandler")) return {line, addHandler()};
    if (acceptWord("SetYieldHandler")) return {line, setYieldHandler()};
    if (peekWord("Sub") || peekWord("Function")) fail(peek().text + " inside a Sub, a Function or a block");
    for (const char* closer : {"End", "Next", "Wend", "Else", "ElseIf"}) {
      if (peekWord(closer)) fail(peek().text + " without a block to close");
    }
    if (IsReserved(peek().text)) expected("a statement");
    return expressionStatement(line);
  }

  DimStmt dim() {
    DimStmt d;
    do {
      d.names.push_back(name("a variable name"));
    } while (acceptSymbol(","));
    expectWord("As", "As and the variable's type");
    int line = peek().line;
    if (acceptWord("New")) {
      d.type = name("a class name");
      d.value = MakeExpr(line, NewExpr{d.type, optionalArguments()});
      return d;
    }
    d.type = name("a type");
    if (acceptSymbol("=")) {
      if (d.names.size() > 1) fail("only a Dim of one variable can give it a value");
      d.value = expression();
    }
    return d;
  }

  ExprList optionalArguments() {
    ExprList args;
    if (acceptSymbol("(") && !acceptSymbol(")")) {
      do {
        args.push_back(expression());
      } while (acceptSymbol(","));
      expectSymbol(")");
    }
    return args;
  }

  IfStmt ifStatement(int line) {
    IfStmt s;
    ExprPtr condition = expression();
    expectWord("Then", "Then after the condition");
    if (!atEndOfStatement()) return singleLineIf(std::move(condition));
    s.branches.emplace_back(std::move(condition), block({"ElseIf", "Else", "End"}, "If", line));
    while (acceptWord("ElseIf")) {
      ExprPtr more = expression();
      expectWord("Then", "Then after the condition");
      s.branches.emplace_back(std::move(more), block({"ElseIf", "Else", "End"}, "If", line));
    }
    if (acceptWord("Else")) s.otherwise = block({"End"}, "If", line);
    if (peekWord("ElseIf") || peekWord("Else")) fail(peek().text + " after Else");
    next();
    expectWord("If", "End If");
    return s;
  }

  // If condition Then statement [Else statement]
  IfStmt singleLineIf(ExprPtr condition) {
    IfStmt s;
    ++singleLineIf_;
    Block then;
    then.push_back(statement());
    s.branches.emplace_back(std::move(condition), std::move(then));
    if (acceptWord("Else")) s.otherwise.push_back(statement());
    --singleLineIf_;
    return s;
  }

  ForStmt forStatement(int line) {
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
    if (peek().kind == TokenKind::Name) {
      std::string named = name("the loop variable");
      if (!EqualsIgnoringCase(named, s.variable)) fail("Next " + named + " does not close For " + s.variable);
    }
    return s;
  }

  WhileStmt whileStatement(int line) {
    WhileStmt s;
    s.condition = expression();
    loops_.push_back(ExitKind::While);
    s.body = block({"Wend"}, "While", line);
    loops_.pop_back();
    next();
    return s;
  }

  ReturnStmt returnStatement() {
    ReturnStmt s;
    if (context_ == Context::Function) {
      if (atEndOfStatement()) fail("Return in a Function needs a value");
      s.value = expression();
    } else if (!atEndOfStatement()) {
      fail(context_ == Context::Sub ? "a Sub cannot return a value" : "the main program cannot return a value");
    }
    return s;
  }

  // Exit leaves the innermost loop, or the method when there is none.
  ExitStmt exitStatement() {
    auto inLoop = [&](ExitKind kind) { return std::find(loops_.begin(), loops_.end(), kind) != loops_.end(); };
    if (acceptWord("For")) {
      if (!inLoop(ExitKind::For)) fail("Exit For outside a For loop");
      return {ExitKind::For};
    }
    if (acceptWord("While")) {
      if (!inLoop(ExitKind::While)) fail("Exit While outside a While loop");
      return {ExitKind::While};
    }
    for (auto [word, context] : {std::pair{"Sub", Context::Sub}, std::pair{"Function", Context::Function}}) {
      if (acceptWord(word)) {
        if (context_ != context) fail(std::string("Exit ") + word + " outside a " + word);
        return {ExitKind::Method};
      }
    }
    return {loops_.empty() ? ExitKind::Method : loops_.back()};
  }

  AddHandlerStmt addHandler() {
    AddHandlerStmt s;
    ExprPtr target = postfix();
    auto* member = std::get_if<MemberExpr>(&target->node);
    if (member == nullptr) fail("AddHandler needs an object's event: AddHandler obj.EventName, AddressOf SubName");
    s.object = std::move(member->object);
    s.event = member->name;
    expectSymbol(",");
    expectWord("AddressOf", "AddressOf and the name of the handler");
    s.handler = name("the name of the handler");
    return s;
  }

  SetYieldHandlerStmt setYieldHandler() {
    SetYieldHandlerStmt s;
    if (acceptWord("Nil")) return s;
    expectWord("AddressOf", "AddressOf and the name of a Sub, or Nil");
    s.handler = name("the name of the Sub");
    return s;
  }

  // An assignment, or a call with or without parentheses: "Print a, b", "Print(a)",
  // "Print (a + b) * 2", "obj.Update f, True, 0".
  Stmt expressionStatement(int line) {
    size_t start = pos_;
    ExprPtr e = postfix();
    if (peekSymbol("=") && IsAssignable(*e)) {
      next();
      return {line, AssignStmt{std::move(e), expression()}};
    }
    if (atEndOfStatement()) {
      if (!IsCallable(*e) && !std::holds_alternative<CallExpr>(e->node)) {
        throw ScriptError("expected a statement, found a value", e->line);
      }
      return {line, CallStmt{std::move(e)}};
    }
    // Arguments without parentheses follow; a parenthesised group parsed as the call's
    // arguments is read again as the start of the first argument.
    if (lastCallGroup_ != kNone && lastCallEnd_ == pos_) {
      pos_ = lastCallGroup_;
      e = std::move(std::get<CallExpr>(e->node).callee);
    }
    if (!IsCallable(*e)) {
      pos_ = start;
      expected("a statement");
    }
    int calleeLine = e->line;
    ExprList args;
    do {
      args.push_back(expression());
    } while (acceptSymbol(","));
    return {line, CallStmt{MakeExpr(calleeLine, CallExpr{std::move(e), std::move(args)})}};
  }

  // Expressions, from the loosest operator to the tightest.
  ExprPtr expression() { return orExpression(); }

  template <typename Next>
  ExprPtr leftAssociative(Next operand, std::initializer_list<std::pair<const char*, BinaryOp>> ops, bool words) {
    ExprPtr left = (this->*operand)();
    for (;;) {
      const std::pair<const char*, BinaryOp>* found = nullptr;
      for (const auto& op : ops) {
        if (words ? peekWord(op.first) : peekSymbol(op.first)) found = &op;
      }
      if (found == nullptr) return left;
      int line = next().line;
      ExprPtr right = (this->*operand)();
      left = MakeExpr(line, BinaryExpr{found->second, std::move(left), std::move(right)});
    }
  }

  ExprPtr orExpression() { return leftAssociative(&Parser::andExpression, {{"Or", BinaryOp::Or}}, true); }
  ExprPtr andExpression() { return leftAssociative(&Parser::notExpression, {{"And", BinaryOp::And}}, true); }
  ExprPtr notExpression() {
    if (peekWord("Not")) {
      int line = next().line;
      return MakeExpr(line, UnaryExpr{UnaryOp::Not, notExpression()});
    }
    return comparison();
  }
  ExprPtr comparison() {
    return leftAssociative(&Parser::additive,
                           {{"=", BinaryOp::Equal}, {"<>", BinaryOp::NotEqual}, {"<", BinaryOp::Less},
                            {">", BinaryOp::Greater}, {"<=", BinaryOp::LessEqual}, {">=", BinaryOp::GreaterEqual}},
                           false);
  }
  ExprPtr additive() {
    return leftAssociative(&Parser::multiplicative, {{"+", BinaryOp::Add}, {"-", BinaryOp::Subtract}}, false);
  }
  ExprPtr multiplicative() {
    ExprPtr left = unary();
    for (;;) {
      BinaryOp op;
      if (peekSymbol("*")) {
        op = BinaryOp::Multiply;
      } else if (peekSymbol("/")) {
        op = BinaryOp::Divide;
      } else if (peekSymbol("\\")) {
        op = BinaryOp::IntegerDivide;
      } else if (peekWord("Mod")) {
        op = BinaryOp::Modulo;
      } else {
        return left;
      }
      int line = next().line;
      left = MakeExpr(line, BinaryExpr{op, std::move(left), unary()});
    }
  }
  ExprPtr unary() {
    if (peekSymbol("-")) {
      int line = next().line;
      return MakeExpr(line, UnaryExpr{UnaryOp::Negate, unary()});
    }
    return postfix();
  }

  ExprPtr postfix() {
    ExprPtr e = primary();
    lastCallGroup_ = kNone;
    for (;;) {
      if (acceptSymbol(".")) {
        int line = peek().line;
        if (peek().kind != TokenKind::Name) expected("a member name after '.'");
        e = MakeExpr(line, MemberExpr{std::move(e), next().text});
        lastCallGroup_ = kNone;
      } else if (peekSymbol("(")) {
        if (!IsCallable(*e)) fail("only a method can be called with arguments");
        size_t group = pos_;
        int line = e->line;
        ExprList args = optionalArguments();
        e = MakeExpr(line, CallExpr{std::move(e), std::move(args)});
        lastCallGroup_ = group;
        lastCallEnd_ = pos_;
      } else {
        return e;
      }
    }
  }

  static ExprPtr Literal(int line, LiteralExpr::Type type) {
    LiteralExpr literal;
    literal.type = type;
    return MakeExpr(line, std::move(literal));
  }

  ExprPtr primary() {
    const Token& token = peek();
    int line = token.line;
    ExprPtr literal;
    switch (token.kind) {
      case TokenKind::Integer:
      case TokenKind::Color:
        next();
        literal = Literal(line, LiteralExpr::Type::Integer);
        std::get<LiteralExpr>(literal->node).integer = token.integer;
        return literal;
      case TokenKind::Double:
        next();
        literal = Literal(line, LiteralExpr::Type::Double);
        std::get<LiteralExpr>(literal->node).number = token.number;
        return literal;
      case TokenKind::String:
        next();
        literal = Literal(line, LiteralExpr::Type::String);
        std::get<LiteralExpr>(literal->node).text = token.text;
        return literal;
      case TokenKind::Symbol:
        if (acceptSymbol("(")) {
          ExprPtr inner = expression();
          expectSymbol(")");
          return inner;
        }
        break;
      case TokenKind::Name:
        if (peekWord("True") || peekWord("False")) {
          literal = Literal(line, LiteralExpr::Type::Boolean);
          std::get<LiteralExpr>(literal->node).boolean = peekWord("True");
          next();
          return literal;
        }
        if (acceptWord("Nil")) return Literal(line, LiteralExpr::Type::Nil);
        if (acceptWord("New")) {
          std::string className = name("a class name after New");
          return MakeExpr(line, NewExpr{std::move(className), optionalArguments()});
        }
        if (peekWord("AddressOf")) fail("AddressOf is only for AddHandler and SetYieldHandler");
        if (IsReserved(token.text)) break;
        next();
        return MakeExpr(line, NameExpr{token.text});
      default: break;
    }
    expected("a value");
  }

  static constexpr size_t kNone = static_cast<size_t>(-1);

  const std::vector<Token>& tokens_;
  size_t pos_ = 0;
  Context context_ = Context::Main;
  std::vector<ExitKind> loops_;
  int singleLineIf_ = 0;
  size_t lastCallGroup_ = kNone;  // where the last postfix call's "(" was, when it ended the expression
  size_t lastCallEnd_ = kNone;
};

}  // namespace

Program Parse(const std::vector<Token>& tokens) { return Parser(tokens).program(); }

}  // namespace rbscript
