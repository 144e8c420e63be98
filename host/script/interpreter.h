// Runs a parsed script against the live host: variables, Subs and Functions, calls of
// what the plug-ins registered, and the program's event and yield handlers.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "ast.h"
#include "builtins.h"
#include "rbhost/host.h"

namespace rbscript {

class Interpreter {
 public:
  // `args` are the script's path and the arguments after it.
  Interpreter(rbhost::Host& host, const Program& program, std::vector<std::string> args, std::ostream& out);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Runs the main program, then lets go of its variables; throws ScriptError or ScriptQuit.
  void run();

 private:
  struct Slot {
    rbhost::TypeRef type;
    rbhost::Value value;
  };
  using SlotPtr = std::shared_ptr<Slot>;
  using Scope = std::unordered_map<std::string, SlotPtr>;  // by lower-case name
  struct Frame {
    const MethodDef* method = nullptr;  // null for the main program
    rbhost::TypeRef resultType;
    std::deque<Scope> scopes;
    std::optional<rbhost::Value> result;
  };
  // An argument for a Sub or Function: a value, or the variable a ByRef parameter joins.
  struct Argument {
    rbhost::Value value;
    SlotPtr variable;
  };
  enum class Flow { Normal, ExitFor, ExitWhile, Return };
  class BlockScope;

  // Statements.
  Flow execute(const Block& block);  // in a scope of its own
  Flow executeInScope(const Block& block);
  Flow execute(const Stmt& statement);
  Flow run(const DimStmt& s);
  Flow run(const AssignStmt& s);
  Flow run(const CallStmt& s);
  Flow run(const IfStmt& s);
  Flow run(const ForStmt& s);
  Flow run(const WhileStmt& s);
  Flow run(const ReturnStmt& s);
  Flow run(const ExitStmt& s);
  Flow run(const AddHandlerStmt& s);
  Flow run(const SetYieldHandlerStmt& s);

  // Expressions. `wantValue` is false for a call made as a statement.
  rbhost::Value evaluate(const Expr& e);
  rbhost::Value evaluate(const Expr& e, const LiteralExpr& literal);
  rbhost::Value evaluate(const Expr& e, const NameExpr& name);
  rbhost::Value evaluate(const Expr& e, const MemberExpr& member);
  rbhost::Value evaluate(const Expr& e, const CallExpr& call);
  rbhost::Value evaluate(const Expr& e, const UnaryExpr& unary);
  rbhost::Value evaluate(const Expr& e, const ChainExpr& chain);
  rbhost::Value evaluate(const Expr& e, const NewExpr& made);
  std::vector<rbhost::Value> evaluateAll(const ExprList& exprs);
  rbhost::Value invoke(const Expr& callee, const ExprList* args, bool wantValue);
  rbhost::Value invokeName(const std::string& name, const ExprList* args, bool wantValue);
  rbhost::Value invokeMember(const MemberExpr& member, const ExprList* args, bool wantValue);
  rbhost::Value invokePlugin(const rbhost::Value* target, const std::string& name, const ExprList& args,
                             bool wantValue);
  rbhost::ObjectRef objectFor(const Expr& e, const std::string& member);

  // Subs and Functions.
  const MethodDef* findMethod(const std::string& name) const;
  rbhost::Value call(const MethodDef& method, std::vector<Argument> args);
  std::vector<Argument> argumentsFor(const MethodDef& method, const ExprList& args);
  rbhost::Value runHandler(const MethodDef& method, std::vector<rbhost::Value> args, const rbhost::TypeRef& result);

  // Variables.
  SlotPtr findVariable(const std::string& name) const;
  void releaseGlobals();
  void declare(const std::string& name, const rbhost::TypeRef& type, rbhost::Value value);
  bool hasGlobalMethod(const std::string& name) const;

  // After a call into the host, or after letting go of values (which may run plug-in code):
  // an error or Quit raised in a handler run meanwhile goes on from here.
  void afterHost();
  static uintptr_t StackPosition();

  rbhost::Host& host_;
  const Program& program_;
  BuiltinContext builtins_;
  std::unordered_map<std::string, const MethodDef*> methods_;
  std::deque<Frame> frames_;
  std::exception_ptr pending_;
  bool ended_ = false;  // the script has stopped: handlers no longer run
  uintptr_t stackBase_ = 0;  // where run() began on the thread's stack, which grows down
};

}  // namespace rbscript
