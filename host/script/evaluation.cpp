// Expressions and calls: names, members, plug-in methods, and the script's own Subs and
// Functions, including those a plug-in calls as handlers.
#include "interpreter.h"
#include "native_members.h"
#include "operators.h"
#include "rbhost/system.h"
#include "script_error.h"
#include "text.h"

namespace rbscript {

using rbhost::ObjectRef;
using rbhost::TypeKind;
using rbhost::TypeRef;
using rbhost::Value;

namespace {

// Script calls may use three quarters of the thread's stack: deeper is a runaway
// recursion, reported while there is still room to report it.
size_t StackBudget() { return rbhost::MainThreadStackSize() / 4 * 3; }

}  // namespace

// The address of the current stack frame. The stack grows downward, so stackBase_ minus this is
// the number of bytes in use, which call compares with its budget.
uintptr_t Interpreter::StackPosition() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

// Expressions.

Value Interpreter::evaluate(const Expr& e) {
  Value value = std::visit([&](const auto& node) { return evaluate(e, node); }, e.node);
  afterHost();
  return value;
}

Value Interpreter::evaluate(const Expr&, const LiteralExpr& literal) {
  switch (literal.type) {
    case LiteralExpr::Type::Integer: return Value(literal.integer);
    case LiteralExpr::Type::Double: return Value(literal.number);
    case LiteralExpr::Type::Boolean: return Value(literal.boolean);
    case LiteralExpr::Type::String: return Value(host_.string(literal.text));
    case LiteralExpr::Type::Nil: break;
  }
  return Value();
}

// A bare name or member is a call without an argument list. The null pointer keeps x apart from
// x(), which has an empty list: a variable or a property can only be read without one.
Value Interpreter::evaluate(const Expr& e, const NameExpr&) { return invoke(e, nullptr, true); }
Value Interpreter::evaluate(const Expr& e, const MemberExpr&) { return invoke(e, nullptr, true); }
Value Interpreter::evaluate(const Expr&, const CallExpr& call) { return invoke(*call.callee, &call.args, true); }

Value Interpreter::evaluate(const Expr&, const UnaryExpr& unary) {
  return ApplyUnary(unary.op, evaluate(*unary.operand));
}

// From the left, one term at a time. And and Or on Booleans look at the right side only
// when the left does not decide.
Value Interpreter::evaluate(const Expr&, const ChainExpr& chain) {
  Value result = evaluate(*chain.first);
  for (const ChainExpr::Term& term : chain.rest) {
    // False And f() is decided, since False equals (op == Or), and f is not called; the same holds
    // for True Or f(). When the left side is not a Boolean, the right side is always evaluated.
    const bool decided = (term.op == BinaryOp::And || term.op == BinaryOp::Or) &&
                         result.kind() == Value::Kind::Boolean && result.boolean() == (term.op == BinaryOp::Or);
    if (!decided) result = ApplyBinary(host_, term.op, result, evaluate(*term.operand));
  }
  return result;
}

// The arguments are evaluated before the class is looked up, so their effects and errors come
// first. Classes with a native constructor are tried before those in the registry, which take no
// arguments.
Value Interpreter::evaluate(const Expr&, const NewExpr& made) {
  std::vector<Value> args = evaluateAll(made.args);
  if (const NativeClass* native = FindNativeConstructor(host_, made.className)) {
    if (args.size() != native->constructArity) {
      throw ScriptError("New " + made.className + " takes " + CountOf(native->constructArity, "argument") + ", got " +
                        std::to_string(args.size()));
    }
    return Value(native->construct(host_, args));
  }
  if (!args.empty()) throw ScriptError("New " + made.className + " takes no arguments");
  if (host_.registry().findClass(made.className) == nullptr) throw ScriptError("unknown class " + made.className);
  Value object(host_.newObject(made.className));
  // Straight after the host returns and before the object is used, as after the host calls in
  // invokeMember and invokePlugin.
  afterHost();
  return object;
}

// Evaluates from left to right. Value i belongs to expression i, which invokePlugin relies on for
// its ByRef parameters.
std::vector<Value> Interpreter::evaluateAll(const ExprList& exprs) {
  std::vector<Value> values;
  for (const ExprPtr& e : exprs) values.push_back(evaluate(*e));
  return values;
}

// The callee must be a name or a member; std::get throws for any other node.
Value Interpreter::invoke(const Expr& callee, const ExprList* args, bool wantValue) {
  if (const auto* name = std::get_if<NameExpr>(&callee.node)) return invokeName(name->name, args, wantValue);
  return invokeMember(std::get<MemberExpr>(callee.node), args, wantValue);
}

// A name is a variable, a Sub or Function of the script, a built-in, or a plug-in's global
// method, looked up in that order.
Value Interpreter::invokeName(const std::string& name, const ExprList* args, bool wantValue) {
  static const ExprList kNoArgs;
  if (SlotPtr slot = findVariable(name)) {
    if (args != nullptr) throw ScriptError(name + " is a variable, not a method");
    if (!wantValue) throw ScriptError("expected a statement, found the variable " + name);
    return slot->value;
  }
  const ExprList& given = args != nullptr ? *args : kNoArgs;
  if (const MethodDef* method = findMethod(name)) {
    if (wantValue && !method->isFunction()) throw ScriptError(method->name + " is a Sub and gives no value");
    return call(*method, argumentsFor(*method, given));
  }
  if (const Builtin* builtin = FindBuiltin(name)) {
    if (wantValue && !builtin->hasValue) throw ScriptError(std::string(builtin->name) + " gives no value");
    if (given.size() < builtin->minArgs || given.size() > builtin->maxArgs) {
      std::string expected = builtin->minArgs == builtin->maxArgs ? std::to_string(builtin->minArgs)
                             : builtin->maxArgs == SIZE_MAX     ? std::to_string(builtin->minArgs) + " or more"
                                                                : std::to_string(builtin->minArgs) + " to " +
                                                                      std::to_string(builtin->maxArgs);
      throw ScriptError(std::string(builtin->name) + " takes " + expected +
                        (builtin->maxArgs == 1 ? " argument" : " arguments") + ", got " + std::to_string(given.size()));
    }
    return builtin->run(builtins_, evaluateAll(given));
  }
  if (hasGlobalMethod(name)) return invokePlugin(nullptr, name, given, wantValue);
  throw ScriptError("unknown name " + name);
}

// A member is one of the host class's own, a property, or a method (of the class, its
// super classes, or a plug-in's extension of them).
Value Interpreter::invokeMember(const MemberExpr& member, const ExprList* args, bool wantValue) {
  static const ExprList kNoArgs;
  // Evaluated once, before the arguments. The local reference keeps the object alive during the
  // call, even if an argument or a handler clears the script's variable.
  ObjectRef object = objectFor(*member.object, member.name);
  const ExprList& given = args != nullptr ? *args : kNoArgs;
  if (const NativeMember* native = FindNativeMember(host_, object, member.name)) {
    if (given.size() != native->arity) {
      throw ScriptError(std::string(native->name) + " takes " + CountOf(native->arity, "argument") + ", got " +
                        std::to_string(given.size()));
    }
    // Reads and method calls both go through get. wantValue is not looked at here, so a method
    // such as Refresh used in an expression gives an empty Value.
    return native->get(host_, object, evaluateAll(given));
  }
  Value target(object);
  // Only a member without an argument list can be a property; with one, even an empty one, it is
  // looked up as a method.
  if (args == nullptr && rbhost::FindProperty(host_.classOf(object), member.name) != nullptr) {
    if (!wantValue) throw ScriptError("expected a statement, found the property " + member.name);
    Value value = host_.get(target, member.name);
    afterHost();
    return value;
  }
  return invokePlugin(&target, member.name, given, wantValue);
}

// A plug-in's method or global method; a variable given for a ByRef parameter receives
// what the method wrote there.
Value Interpreter::invokePlugin(const Value* target, const std::string& name, const ExprList& args, bool wantValue) {
  std::vector<Value> values = evaluateAll(args);
  const rbhost::MethodInfo& method =
      target != nullptr ? host_.findMethod(*target, name, values) : host_.findGlobal(name, values);
  const rbhost::Declaration& declaration = method.declaration;
  if (wantValue && declaration.result.kind == TypeKind::Nothing)
    throw ScriptError(declaration.name + " gives no value");
  std::vector<SlotPtr> byRef(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    if (!declaration.params[i].byRef) continue;
    const auto* variable = std::get_if<NameExpr>(&args[i]->node);
    byRef[i] = variable != nullptr ? findVariable(variable->name) : nullptr;
    if (byRef[i] == nullptr) {
      throw ScriptError("ByRef parameter " + declaration.params[i].name + " of " + declaration.name +
                        " needs a variable");
    }
  }
  Value result = target != nullptr ? host_.call(*target, name, values) : host_.callGlobal(name, values);
  afterHost();
  for (size_t i = 0; i < values.size(); ++i) {
    if (byRef[i] != nullptr) byRef[i]->value = Convert(host_, values[i], byRef[i]->type);
  }
  return result;
}

// The object a member is asked of; Nil is an error, as REALbasic's NilObjectException.
ObjectRef Interpreter::objectFor(const Expr& e, const std::string& member) {
  Value value = evaluate(e);
  if (value.isNil() && (value.kind() == Value::Kind::Object || value.kind() == Value::Kind::Nothing)) {
    throw ScriptError("Nil object: cannot use ." + member + " of Nil");
  }
  if (value.kind() != Value::Kind::Object)
    throw ScriptError("." + member + " of " + value.describe() + ", which is not an object");
  return value.object();
}

// Subs and Functions.

const MethodDef* Interpreter::findMethod(const std::string& name) const {
  auto it = methods_.find(Lower(name));
  return it != methods_.end() ? it->second : nullptr;
}

std::vector<Interpreter::Argument> Interpreter::argumentsFor(const MethodDef& method, const ExprList& args) {
  if (args.size() != method.params.size()) {
    throw ScriptError(method.name + " takes " + CountOf(method.params.size(), "argument") + ", got " +
                      std::to_string(args.size()));
  }
  std::vector<Argument> arguments;
  for (size_t i = 0; i < args.size(); ++i) {
    if (method.params[i].byRef) {
      const auto* variable = std::get_if<NameExpr>(&args[i]->node);
      SlotPtr slot = variable != nullptr ? findVariable(variable->name) : nullptr;
      if (slot == nullptr) {
        throw ScriptError("ByRef parameter " + method.params[i].name + " of " + method.name + " needs a variable");
      }
      // The slot itself is passed, so the method's assignments reach the caller's variable at
      // once, unlike the copying back in invokePlugin.
      arguments.push_back({Value(), slot});
    } else {
      arguments.push_back({evaluate(*args[i]), nullptr});
    }
  }
  return arguments;
}

Value Interpreter::call(const MethodDef& method, std::vector<Argument> args) {
  static const size_t kBudget = StackBudget();
  if (stackBase_ - StackPosition() > kBudget) {
    throw ScriptError("stack overflow: calls nested too deep in " + method.name);
  }
  Frame frame;
  frame.method = &method;
  if (method.isFunction()) frame.resultType = ResolveType(host_, method.resultType);
  Scope& scope = frame.scopes.emplace_back();
  for (size_t i = 0; i < args.size(); ++i) {
    const ParamDef& param = method.params[i];
    TypeRef type = ResolveType(host_, param.type);
    if (param.byRef) {
      if (args[i].variable == nullptr || !SameType(args[i].variable->type, type)) {
        throw ScriptError("ByRef parameter " + param.name + " of " + method.name + " needs a variable of type " +
                          param.type);
      }
      scope[Lower(param.name)] = args[i].variable;
    } else {
      scope[Lower(param.name)] = std::make_shared<Slot>(Slot{type, Convert(host_, args[i].value, type)});
    }
  }
  frames_.push_back(std::move(frame));
  // The frame leaves the stack before its variables go, since letting go of an object may
  // run a handler of the script.
  struct FrameEnd {
    std::deque<Frame>& frames;
    ~FrameEnd() {
      Frame ended = std::move(frames.back());
      frames.pop_back();
    }
  } end{frames_};
  executeInScope(method.body);
  Frame& done = frames_.back();
  if (!method.isFunction()) return Value();
  return done.result ? std::move(*done.result) : DefaultValue(done.resultType);
}

// A handler runs while a plug-in's code is under way: nothing may unwind through the
// plug-in, so an error or Quit waits until the plug-in has returned to the script, which
// stops there. Meanwhile no handler runs: an event answers its type's empty value (0,
// False, Nil, "") and a yield returns at once, so the plug-in finishes its call as it would
// without handlers. Nor do handlers run while the script stops on an error or at Quit, nor
// once it has stopped.
Value Interpreter::runHandler(const MethodDef& method, std::vector<Value> args, const TypeRef& result) {
  if (pending_ || ended_ || std::uncaught_exceptions() > 0) return DefaultValue(result);
  try {
    std::vector<Argument> arguments;
    for (Value& value : args) arguments.push_back({std::move(value), nullptr});
    if (arguments.size() != method.params.size()) {
      throw ScriptError(method.name + " takes " + CountOf(method.params.size(), "argument") + ", got " +
                            std::to_string(arguments.size()),
                        method.line);
    }
    Value answer = call(method, std::move(arguments));
    return result.kind == TypeKind::Nothing ? Value() : Convert(host_, answer, result);
  } catch (const ScriptError& e) {
    pending_ = e.line() == 0 ? std::make_exception_ptr(ScriptError(e.what(), method.line)) : std::current_exception();
  } catch (...) {
    pending_ = std::current_exception();
  }
  return DefaultValue(result);
}

}  // namespace rbscript
