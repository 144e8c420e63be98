#include "interpreter.h"

#include "native_members.h"
#include "operators.h"
#include "script_error.h"
#include "text.h"

namespace rbscript {

using rbhost::ObjectRef;
using rbhost::TypeKind;
using rbhost::TypeRef;
using rbhost::Value;

// Keeps references to the host and the program, and the method table points into program.methods,
// so both must outlive the interpreter.
Interpreter::Interpreter(rbhost::Host& host, const Program& program, std::vector<std::string> args,
                         std::ostream& out)
    : host_(host), program_(program), builtins_{host, out, std::move(args), {}} {
  for (const MethodDef& m : program.methods) {
    // Keys are lower-case, so Foo and FOO count as the same method and the second is refused.
    if (!methods_.emplace(Lower(m.name), &m).second) throw ScriptError(m.name + " is defined twice", m.line);
  }
  // This frame belongs to the main program; its first scope is where findVariable looks for
  // globals.
  frames_.emplace_back();
  frames_.back().scopes.emplace_back();
}

// The script has stopped (at its end, at Quit or at an error): what it still holds goes
// without running its handlers.
Interpreter::~Interpreter() {
  ended_ = true;
  host_.setYieldHook(nullptr);
  frames_.clear();
}

void Interpreter::run() {
  stackBase_ = StackPosition();
  executeInScope(program_.main);
  releaseGlobals();
  afterHost();
}

// Statements.

// A scope of the current frame for as long as a block runs. The scope leaves the frame
// before its variables go, since letting go of an object may run a handler of the script.
class Interpreter::BlockScope {
 public:
  explicit BlockScope(Frame& frame) : frame_(frame) { frame_.scopes.emplace_back(); }
  ~BlockScope() {
    Scope ended = std::move(frame_.scopes.back());
    frame_.scopes.pop_back();
  }
  BlockScope(const BlockScope&) = delete;
  BlockScope& operator=(const BlockScope&) = delete;

 private:
  // Frames added at the end of the deque leave this reference valid.
  Frame& frame_;
};

Interpreter::Flow Interpreter::execute(const Block& block) {
  Flow flow = Flow::Normal;
  {
    BlockScope scope(frames_.back());
    flow = executeInScope(block);
  }
  afterHost();
  return flow;
}

Interpreter::Flow Interpreter::executeInScope(const Block& block) {
  for (const Stmt& statement : block) {
    Flow flow = execute(statement);
    // Anything but Normal skips the rest of the block and is passed up until a loop or method
    // takes it.
    if (flow != Flow::Normal) return flow;
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::execute(const Stmt& statement) {
  try {
    Flow flow = std::visit([&](const auto& node) { return run(node); }, statement.node);
    afterHost();
    return flow;
  } catch (const ScriptError& e) {
    if (e.line() == 0) throw ScriptError(e.what(), statement.line);
    throw;
  } catch (const std::exception& e) {  // the host's errors (HostError) and the system's
    throw ScriptError(e.what(), statement.line);
  }
}

Interpreter::Flow Interpreter::run(const DimStmt& s) {
  TypeRef type = ResolveType(host_, s.type);
  for (const std::string& name : s.names) {
    // The initial value is evaluated anew for each name, so a function call in a Dim of two names
    // runs twice. It is evaluated before the name is declared and can therefore still read an
    // outer variable of that name.
    declare(name, type, s.value ? Convert(host_, evaluate(*s.value), type) : DefaultValue(type));
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::run(const AssignStmt& s) {
  const Expr& target = *s.target;
  if (const auto* name = std::get_if<NameExpr>(&target.node)) {
    Value value = evaluate(*s.value);
    SlotPtr slot = findVariable(name->name);
    if (slot == nullptr) throw ScriptError("unknown variable " + name->name + " (Dim declares it)");
    // If the conversion throws, the variable keeps its old value.
    slot->value = Convert(host_, value, slot->type);
    return Flow::Normal;
  }
  const auto* call = std::get_if<CallExpr>(&target.node);
  // A target that is not a plain name is a member, or a call whose callee is a member, as in
  // obj.Item(2) = x.
  const auto& member = std::get<MemberExpr>(call != nullptr ? call->callee->node : target.node);
  // Object, arguments and value are evaluated in this order, left to right, before the member is
  // looked up; their side effects happen even if the lookup then fails.
  ObjectRef object = objectFor(*member.object, member.name);
  std::vector<Value> args = call != nullptr ? evaluateAll(call->args) : std::vector<Value>{};
  Value value = evaluate(*s.value);
  // Native members come first and hide a plug-in member of the same name.
  if (const NativeMember* native = FindNativeMember(host_, object, member.name)) {
    if (native->set == nullptr) throw ScriptError(member.name + " is read-only");
    if (args.size() != native->arity) {
      throw ScriptError(member.name + " takes " + CountOf(native->arity, "argument") + ", got " +
                        std::to_string(args.size()));
    }
    native->set(host_, object, args, value);
    return Flow::Normal;
  }
  if (call != nullptr) {
    host_.set(Value(object), member.name, args, value);
  } else {
    host_.set(Value(object), member.name, value);
  }
  // A handler may have failed while the host was setting the property; its error is raised here,
  // on the statement that caused it.
  afterHost();
  return Flow::Normal;
}

Interpreter::Flow Interpreter::run(const CallStmt& s) {
  if (const auto* call = std::get_if<CallExpr>(&s.call->node)) {
    invoke(*call->callee, &call->args, false);
  } else {
    invoke(*s.call, nullptr, false);
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::run(const IfStmt& s) {
  for (const auto& [condition, block] : s.branches) {
    // Conditions after the first true one are not evaluated.
    if (Condition(evaluate(*condition), "If")) return execute(block);
  }
  return execute(s.otherwise);
}

Interpreter::Flow Interpreter::run(const ForStmt& s) {
  BlockScope scope(frames_.back());  // holds a variable declared by the For
  if (!s.declaredType.empty()) {
    TypeRef declared = ResolveType(host_, s.declaredType);
    declare(s.variable, declared, DefaultValue(declared));
  }
  // Without a declared type the loop uses an existing variable, which may be a global and keeps
  // its final value after the loop.
  SlotPtr counter = findVariable(s.variable);
  if (counter == nullptr) throw ScriptError("unknown variable " + s.variable + " (Dim declares it)");
  const bool integer = counter->type.kind == TypeKind::Integer;
  if (!integer && counter->type.kind != TypeKind::Double) {
    throw ScriptError("the For variable " + s.variable + " must be an Integer or a Double");
  }
  const TypeRef& type = counter->type;
  Value from = Convert(host_, evaluate(*s.from), type);
  // The limit stays a Double even for an Integer counter: For i = 1 To 2.5 runs with 1 and 2.
  // Start, limit and step are computed once, before the counter changes, so with i = 3, For i = 1
  // To i runs three times.
  double to = Convert(host_, evaluate(*s.to), {TypeKind::Double, "Double"}).number();
  double step = s.step ? Convert(host_, evaluate(*s.step), type).number() : 1;
  if (s.down) step = -step;
  counter->value = from;
  for (;;) {
    double current = counter->value.number();
    // A step of 0 counts as upward, so such a loop ends only through its body.
    if (step >= 0 ? current > to : current < to) break;
    Flow flow = execute(s.body);
    if (flow == Flow::ExitFor) break;
    if (flow != Flow::Normal) return flow;
    // Reads the counter again, so a change made by the body counts. After For i = 1 To 3 the
    // counter is normally left at 4.
    double following = counter->value.number() + step;
    // With a limit of 2147483647 the next value would not fit, so the loop ends and the counter
    // stays at the limit.
    if (integer && (following > INT32_MAX || following < INT32_MIN)) break;  // past every Integer
    counter->value = Convert(host_, Value(following), type);
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::run(const WhileStmt& s) {
  while (Condition(evaluate(*s.condition), "While")) {
    Flow flow = execute(s.body);
    if (flow == Flow::ExitWhile) break;
    // An Exit For inside a While is passed on to the enclosing For.
    if (flow != Flow::Normal) return flow;
  }
  return Flow::Normal;
}

Interpreter::Flow Interpreter::run(const ReturnStmt& s) {
  if (s.value) {
    // Evaluated and converted in full before being stored, so a failure leaves the earlier result
    // alone.
    Value result = Convert(host_, evaluate(*s.value), frames_.back().resultType);
    frames_.back().result = std::move(result);
  }
  return Flow::Return;
}

Interpreter::Flow Interpreter::run(const ExitStmt& s) {
  switch (s.kind) {
    case ExitKind::For: return Flow::ExitFor;
    case ExitKind::While: return Flow::ExitWhile;
    case ExitKind::Method: break;
  }
  // Leaves the method without touching the frame's result.
  return Flow::Return;
}

// The handler takes the event's parameters, optionally after the object that raised it
// (as REALbasic's AddHandler methods do); a Function answers the event's result.
Interpreter::Flow Interpreter::run(const AddHandlerStmt& s) {
  ObjectRef object = objectFor(*s.object, s.event);
  const rbhost::EventInfo* event = rbhost::FindEvent(host_.classOf(object), s.event);
  if (event == nullptr) throw ScriptError(host_.classOf(object).name + " has no event " + s.event);
  const MethodDef* handler = findMethod(s.handler);
  if (handler == nullptr) throw ScriptError("unknown Sub or Function " + s.handler);
  const rbhost::Declaration& declaration = event->declaration;
  const size_t count = declaration.params.size();
  // For an event with two parameters the handler may take two or three. Only the number is checked
  // here, not the types.
  if (handler->params.size() != count && handler->params.size() != count + 1) {
    throw ScriptError(handler->name + " must take the parameters of " + declaration.text +
                      ", optionally after the object that raised it");
  }
  const bool hasResult = declaration.result.kind != TypeKind::Nothing;
  if (hasResult != handler->isFunction()) {
    throw ScriptError(handler->name + " must be a " + (hasResult ? "Function" : "Sub") + " to handle " +
                      declaration.text);
  }
  const bool withSender = handler->params.size() == count + 1;
  REALobject sender = object.get();  // not held: the host drops the handler with the object
  TypeRef result = declaration.result;
  host_.setEventHandler(object, s.event, [this, handler, withSender, sender, result](std::vector<Value>& args) {
    std::vector<Value> all;
    // The sender goes first, with a reference of its own for the duration of the call.
    if (withSender) all.emplace_back(ObjectRef::retain(sender));
    all.insert(all.end(), args.begin(), args.end());
    return runHandler(*handler, std::move(all), result);
  });
  return Flow::Normal;
}

Interpreter::Flow Interpreter::run(const SetYieldHandlerStmt& s) {
  // An empty handler name removes the current hook.
  if (s.handler.empty()) {
    host_.setYieldHook(nullptr);
    return Flow::Normal;
  }
  const MethodDef* handler = findMethod(s.handler);
  if (handler == nullptr || handler->isFunction() || !handler->params.empty()) {
    throw ScriptError("the yield handler " + s.handler + " must be a Sub without parameters");
  }
  host_.setYieldHook([this, handler] { runHandler(*handler, {}, TypeRef{}); });
  return Flow::Normal;
}

// Variables.

Interpreter::SlotPtr Interpreter::findVariable(const std::string& name) const {
  std::string key = Lower(name);
  const Frame& frame = frames_.back();
  for (auto scope = frame.scopes.rbegin(); scope != frame.scopes.rend(); ++scope) {
    auto it = scope->find(key);
    if (it != scope->end()) return it->second;
  }
  // A method sees its own scopes and then the globals, but neither its caller's variables nor
  // those in inner blocks of the main program.
  if (frames_.size() > 1) {
    const Scope& globals = frames_.front().scopes.front();
    auto it = globals.find(key);
    if (it != globals.end()) return it->second;
  }
  return nullptr;
}

void Interpreter::declare(const std::string& name, const TypeRef& type, Value value) {
  Scope& scope = frames_.back().scopes.back();
  // Only a duplicate in the same scope is refused; an inner block may hide an outer name. The slot
  // is shared so that a ByRef parameter can join it.
  if (!scope.emplace(Lower(name), std::make_shared<Slot>(Slot{type, std::move(value)})).second) {
    throw ScriptError(name + " is already declared");
  }
}

// At the end of the main program its variables are let go of one at a time, while handlers
// still run: a handler sees those already gone as Nil.
void Interpreter::releaseGlobals() {
  for (auto& [name, slot] : frames_.front().scopes.front()) {
    Value gone = std::exchange(slot->value, DefaultValue(slot->type));
  }
}

bool Interpreter::hasGlobalMethod(const std::string& name) const {
  for (const rbhost::MethodInfo& m : host_.registry().globals()) {
    if (rbhost::EqualsIgnoringCase(m.declaration.name, name)) return true;
  }
  return false;
}

void Interpreter::afterHost() {
  // Clears pending_ before throwing, so that a stored error is raised only once.
  if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
}

}  // namespace rbscript
