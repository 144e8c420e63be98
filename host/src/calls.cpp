#include "calls.h"

#include <allocation_faults.h>

#include <string>
#include <utility>

namespace rbhost {

size_t WordsOf(const TypeRef& type, bool byRef) { return !byRef && type.kind == TypeKind::Double ? 2 : 1; }

ResultRegister RegisterOf(const TypeRef& result) {
  switch (result.kind) {
    case TypeKind::Nothing: return ResultRegister::None;
    case TypeKind::Double: return ResultRegister::St0;
    default: return ResultRegister::Eax;
  }
}

// Scores the match: 2 for the same kind, 1 for a value that converts or stands for null, 0 for no
// match. An Integer given to a Double parameter scores 1, and a Boolean given to it scores 0.
int Fit(const HostState& host, const Value& value, const TypeRef& type) {
  using Kind = Value::Kind;
  switch (type.kind) {
    case TypeKind::Nothing: return 0;
    case TypeKind::Integer:
    case TypeKind::Color:
      return value.kind() == Kind::Integer ? 2 : value.kind() == Kind::Double ? 1 : 0;
    case TypeKind::Double:
      return value.kind() == Kind::Double ? 2 : value.kind() == Kind::Integer ? 1 : 0;
    case TypeKind::Boolean: return value.kind() == Kind::Boolean ? 2 : 0;
    case TypeKind::String:
      return value.kind() == Kind::String ? 2 : value.kind() == Kind::Nothing ? 1 : 0;
    case TypeKind::Object:
      if (value.kind() == Kind::Nothing) return 1;
      if (value.kind() != Kind::Object) return 0;
      // A null reference fits any class, and has to be caught before the class lookup below, which
      // needs an object.
      if (!value.object()) return 1;
      return host.classOf(value.handle()).derivesFrom(type.name) ? 2 : 0;
  }
  return 0;
}

RawValue ToRaw(const HostState& host, const Value& value, const TypeRef& type) {
  if (Fit(host, value, type) == 0) {
    throw HostError("expected " + type.name + ", got " + value.describe());
  }
  RawValue raw{};
  switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Color:
      raw.integer = value.kind() == Value::Kind::Double ? IntegerFromDouble(value.number()) : value.integer();
      break;
    case TypeKind::Double: raw.number = value.number(); break;
    case TypeKind::Boolean: raw.integer = value.boolean() ? 1 : 0; break;
    case TypeKind::String: raw.handle = value.kind() == Value::Kind::String ? value.stringRef().get() : nullptr; break;
    case TypeKind::Object: raw.handle = value.kind() == Value::Kind::Object ? value.handle() : nullptr; break;
    case TypeKind::Nothing: break;
  }
  return raw;
}

Value FromRaw(const RawValue& raw, const TypeRef& type, HandleOwnership ownership) {
  switch (type.kind) {
    case TypeKind::Nothing: return Value();
    case TypeKind::Integer:
    case TypeKind::Color: return Value(raw.integer);
    case TypeKind::Double: return Value(raw.number);
    case TypeKind::Boolean: return Value(raw.boolean != 0);
    case TypeKind::String: {
      auto s = static_cast<REALstring>(raw.handle);
      return Value(ownership == HandleOwnership::Adopt ? StringRef::adopt(s) : StringRef::retain(s));
    }
    case TypeKind::Object: {
      auto o = static_cast<REALobject>(raw.handle);
      return Value(ownership == HandleOwnership::Adopt ? ObjectRef::adopt(o) : ObjectRef::retain(o));
    }
  }
  return Value();
}

namespace {

// The words of one call: the object, then each argument's raw value (two words for a
// double, the address of the value for a byref parameter); and for each argument the
// value a byref parameter points at and the handle held locked for the length of the
// call, as the host does for the temporaries of an expression.
class CallFrame {
 public:
  struct Slot {
    RawValue raw;
    TypeKind locked;
    void* held;  // the handle locked, kept apart from a byref word the function may change
  };

  explicit CallFrame(HostState& host) : host_(host) {}
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  ~CallFrame() {
    for (size_t i = 0; i < count_; ++i) {
      const Slot& slot = slots_[i];
      if (slot.locked == TypeKind::Object) host_.unlock(static_cast<REALobject>(slot.held));
      if (slot.locked == TypeKind::String) host_.unlock(static_cast<REALstring>(slot.held));
    }
  }

  void passReceiver(REALobject receiver) { push(reinterpret_cast<uint32_t>(receiver)); }

  // Throws HostError, before anything is locked, when the value does not fit.
  void pass(const Value& value, const TypeRef& type, bool byRef, bool locked) {
    Slot& slot = slots_[count_];
    slot.raw = ToRaw(host_, value, type);
    slot.locked = locked ? type.kind : TypeKind::Nothing;
    slot.held = slot.raw.handle;
    ++count_;
    if (slot.locked == TypeKind::Object) host_.lock(static_cast<REALobject>(slot.held));
    if (slot.locked == TypeKind::String) host_.lock(static_cast<REALstring>(slot.held));
    if (byRef) return push(reinterpret_cast<uint32_t>(&slot.raw));
    if (type.kind != TypeKind::Double) return push(slot.raw.word);
    uint32_t halves[2];
    std::memcpy(halves, &slot.raw.number, sizeof halves);
    push(halves[0]);
    push(halves[1]);
  }

  const Slot& slot(size_t i) const { return slots_[i]; }
  const uint32_t* words() const { return words_; }

 private:
  void push(uint32_t word) { words_[wordCount_++] = word; }

  HostState& host_;
  uint32_t words_[kMostArgumentWords];
  Slot slots_[kMostArgumentWords];  // every argument takes one word at least
  size_t wordCount_ = 0;
  size_t count_ = 0;
};

}  // namespace

PreparedCall::PreparedCall(void* function, bool receiver, Declaration declaration, std::vector<TypeRef> trailing,
                           TypeRef result)
    : function_(function), receiver_(receiver), declaration_(std::move(declaration)), result_(std::move(result)) {
  arguments_.reserve(declaration_.params.size() + trailing.size());
  for (const Parameter& param : declaration_.params) {
    arguments_.push_back({param.type, param.byRef, param.type.isHandle()});
  }
  for (TypeRef& type : trailing) {
    const bool handle = type.isHandle();
    arguments_.push_back({std::move(type), false, handle});
  }
  size_t words = receiver_ ? 1 : 0;
  for (const Argument& argument : arguments_) words += WordsOf(argument.type, argument.byRef);
  caller_ = CallerFor(RegisterOf(result_), words);
  if (caller_ == nullptr) {
    throw HostError("cannot call " + declaration_.text + ": its arguments take " + std::to_string(words) +
                    " words, more than the " + std::to_string(kMostArgumentWords) + " a call passes");
  }
}

Value PreparedCall::invoke(HostState& host, REALobject receiver, std::vector<Value>& args,
                           const Value* trailing) const {
  const size_t declared = declaration_.params.size();
  if (args.size() != declared) {
    throw HostError(declaration_.name + " takes " + std::to_string(declared) + " arguments, got " +
                    std::to_string(args.size()));
  }
  CallFrame frame(host);
  if (receiver_) frame.passReceiver(receiver);
  for (size_t i = 0; i < arguments_.size(); ++i) {
    const Argument& argument = arguments_[i];
    frame.pass(i < declared ? args[i] : trailing[i - declared], argument.type, argument.byRef, argument.locked);
  }

  RawValue raw{};
  {
    // What the plug-in's work allocates in the host and the substitute may be made to fail.
    kzv::faults::FaultWindow window;
    caller_(function_, frame.words(), raw);
  }

  for (size_t i = 0; i < declared; ++i) {
    const Argument& argument = arguments_[i];
    if (!argument.byRef) continue;
    const CallFrame::Slot& slot = frame.slot(i);
    // A handle the function wrote is one it hands over; an unchanged one stays the caller's.
    if (argument.type.isHandle() && slot.raw.handle == slot.held) continue;
    args[i] = FromRaw(slot.raw, argument.type, HandleOwnership::Adopt);
  }
  return FromRaw(raw, result_, HandleOwnership::Adopt);
}

namespace {

const TypeRef kIntegerType{TypeKind::Integer, "Integer"};
const TypeRef kNothingType{};

// The call kept in `slot`, made by `make`() on first use.
template <typename Make>
const std::shared_ptr<const PreparedCall>& Prepared(std::shared_ptr<const PreparedCall>& slot, Make&& make) {
  if (!slot) slot = make();
  return slot;
}

}  // namespace

// receiver matters on the first request alone: later ones return the cached call whatever they
// pass, so a method has to be asked for with the same flag each time.
const std::shared_ptr<const PreparedCall>& MethodCall(const MethodInfo& m, bool receiver) {
  return Prepared(m.preparedCall, [&] {
    return std::make_shared<const PreparedCall>(m.function, receiver, m.declaration, std::vector<TypeRef>{},
                                                m.declaration.result);
  });
}

// The setter of a get/set pair takes the object and the value.
const std::shared_ptr<const PreparedCall>& MethodSetterCall(const MethodInfo& m) {
  return Prepared(m.preparedSetter, [&] {
    // The value follows the declared parameters: a pair with one Integer parameter and a String
    // result has a setter called with object, Integer, String.
    return std::make_shared<const PreparedCall>(m.setter, true, m.declaration,
                                                std::vector<TypeRef>{m.declaration.result}, kNothingType);
  });
}

// A property's accessors take the object, the property's parameter word, and for a
// setter the value.
const std::shared_ptr<const PreparedCall>& PropertyGetterCall(const PropertyInfo& p) {
  return Prepared(p.preparedGetter, [&] {
    return std::make_shared<const PreparedCall>(p.getter, true, Declaration{p.name, p.name, {}, {}},
                                                std::vector<TypeRef>{kIntegerType}, p.type);
  });
}

const std::shared_ptr<const PreparedCall>& PropertySetterCall(const PropertyInfo& p) {
  return Prepared(p.preparedSetter, [&] {
    // As with the getter, invoke must get empty args here, since no parameter is declared;
    // trailing holds the parameter word, then the new value.
    return std::make_shared<const PreparedCall>(p.setter, true, Declaration{p.name, p.name, {}, {}},
                                                std::vector<TypeRef>{kIntegerType, p.type}, kNothingType);
  });
}

}  // namespace rbhost
