// The script as the parser leaves it: expressions, statements, and the Subs and Functions
// it defines. Every node keeps the line it starts on, for messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rbscript {

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

struct LiteralExpr {
  enum class Type { Integer, Double, Boolean, String, Nil } type = Type::Nil;
  int32_t integer = 0;  // Integer and Color
  double number = 0;
  bool boolean = false;
  std::string text;
};

struct NameExpr {
  std::string name;
};

struct MemberExpr {
  ExprPtr object;
  std::string name;
};

// The callee is a NameExpr or a MemberExpr.
struct CallExpr {
  ExprPtr callee;
  ExprList args;
};

enum class UnaryOp { Negate, Not };
struct UnaryExpr {
  UnaryOp op;
  ExprPtr operand;
};

enum class BinaryOp {
  Add, Subtract, Multiply, Divide, IntegerDivide, Modulo,
  Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
  And, Or,
};
// first op operand op operand ..., applied from the left. The operators of one chain share
// one precedence, so a long run like a + b + c + ... is one node, however many terms.
struct ChainExpr {
  struct Term {
    BinaryOp op;
    ExprPtr operand;
  };
  ExprPtr first;
  std::vector<Term> rest;
};

struct NewExpr {
  std::string className;
  ExprList args;
};

struct Expr {
  int line;
  std::variant<LiteralExpr, NameExpr, MemberExpr, CallExpr, UnaryExpr, ChainExpr, NewExpr> node;
};

struct Stmt;
using Block = std::vector<Stmt>;

// Dim a, b As Type [= value]; "As New Class" gives each name a NewExpr as its value.
struct DimStmt {
  std::vector<std::string> names;
  std::string type;
  ExprPtr value;
};

// The target is a NameExpr, a MemberExpr, or a CallExpr of a MemberExpr (m.Byte(0) = 1).
struct AssignStmt {
  ExprPtr target;
  ExprPtr value;
};

struct CallStmt {
  ExprPtr call;
};

struct IfStmt {
  std::vector<std::pair<ExprPtr, Block>> branches;
  Block otherwise;
};

struct ForStmt {
  std::string variable;
  std::string declaredType;  // For i As Integer = ...; empty when the variable exists
  ExprPtr from;
  ExprPtr to;
  ExprPtr step;  // null: 1
  bool down = false;
  Block body;
};

struct WhileStmt {
  ExprPtr condition;
  Block body;
};

struct ReturnStmt {
  ExprPtr value;  // null in a Sub and in the main program
};

enum class ExitKind { For, While, Method };
struct ExitStmt {
  ExitKind kind;
};

struct AddHandlerStmt {
  ExprPtr object;
  std::string event;
  std::string handler;
};

struct SetYieldHandlerStmt {
  std::string handler;  // empty: no handler
};

struct Stmt {
  int line;
  std::variant<DimStmt, AssignStmt, CallStmt, IfStmt, ForStmt, WhileStmt, ReturnStmt, ExitStmt, AddHandlerStmt,
               SetYieldHandlerStmt>
      node;
};

struct ParamDef {
  std::string name;
  std::string type;
  bool byRef = false;
};

struct MethodDef {
  int line;
  std::string name;
  std::vector<ParamDef> params;
  std::string resultType;  // empty for a Sub
  Block body;

  bool isFunction() const { return !resultType.empty(); }
};

struct Program {
  Block main;
  std::vector<MethodDef> methods;
};

}  // namespace rbscript
