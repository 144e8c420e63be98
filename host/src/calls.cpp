#include "calls.h"

#include <allocation_faults.h>

#include <string>
#include <utility>

namespace rbhost {

ffi_type* FfiTypeOf(const TypeRef& type, bool asResult) {
  switch (type.kind) {
    case TypeKind::Nothing: return &ffi_type_void;
    case TypeKind::Integer:
    case TypeKind::Color: return &ffi_type_sint32;
    case TypeKind::Double: return &ffi_type_double;
    case TypeKind::Boolean: return asResult ? &ffi_type_uint8 : &ffi_type_sint32;
    case TypeKind::String:
    case TypeKind::Object: return &ffi_type_pointer;
  }
  return &ffi_type_void;
}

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

// Enough for every declaration the plug-ins make; longer ones get their words from
// the heap.
constexpr size_t kInlineSlots = 16;

// The words of one call: each argument's raw value, the address a byref parameter
// receives, and the handle held locked for the length of the call, as the host does for
// the temporaries of an expression.
class CallFrame {
 public:
  struct Slot {
    RawValue raw;
    void* address;  // what a byref parameter receives: &raw
    TypeKind locked;
    void* held;  // the handle locked, kept apart from a byref word the function may change
  };

  CallFrame(HostState& host, size_t slots)
      : host_(host),
        heapSlots_(slots > kInlineSlots ? std::make_unique<Slot[]>(slots) : nullptr),
        heapValues_(slots > kInlineSlots ? std::make_unique<void*[]>(slots) : nullptr),
        slots_(heapSlots_ ? heapSlots_.get() : inlineSlots_),
        values_(heapValues_ ? heapValues_.get() : inlineValues_) {}
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  ~CallFrame() {
    for (size_t i = 0; i < count_; ++i) {
      const Slot& slot = slots_[i];
      if (slot.locked == TypeKind::Object) host_.unlock(static_cast<REALobject>(slot.held));
      if (slot.locked == TypeKind::String) host_.unlock(static_cast<REALstring>(slot.held));
    }
  }

  void passReceiver(REALobject receiver) {
    Slot& slot = next();
    slot.raw = RawValue{};
    slot.raw.handle = receiver;
    values_[count_++] = &slot.raw;
  }

  // Throws HostError, before anything is locked, when the value does not fit.
  void pass(const Value& value, const TypeRef& type, bool byRef, bool locked) {
    Slot& slot = next();
    slot.raw = ToRaw(host_, value, type);
    slot.locked = locked ? type.kind : TypeKind::Nothing;
    slot.held = slot.raw.handle;
    if (slot.locked == TypeKind::Object) host_.lock(static_cast<REALobject>(slot.held));
    if (slot.locked == TypeKind::String) host_.lock(static_cast<REALstring>(slot.held));
    slot.address = &slot.raw;
    values_[count_++] = byRef ? static_cast<void*>(&slot.address) : static_cast<void*>(&slot.raw);
  }

  const Slot& slot(size_t i) const { return slots_[i]; }
  void** values() { return values_; }

 private:
  Slot& next() {
    Slot& slot = slots_[count_];
    slot.locked = TypeKind::Nothing;
    return slot;
  }

  HostState& host_;
  Slot inlineSlots_[kInlineSlots];
  void* inlineValues_[kInlineSlots];
  std::unique_ptr<Slot[]> heapSlots_;
  std::unique_ptr<void*[]> heapValues_;
  Slot* slots_;
  void** values_;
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
  if (receiver_) types_.push_back(&ffi_type_pointer);
  for (const Argument& argument : arguments_) {
    types_.push_back(argument.byRef ? &ffi_type_pointer : FfiTypeOf(argument.type, false));
  }
  if (ffi_prep_cif(&cif_, FFI_DEFAULT_ABI, static_cast<unsigned>(types_.size()), FfiTypeOf(result_, true),
                   types_.data()) != FFI_OK) {
    throw HostError("cannot call " + declaration_.text);
  }
}

Value PreparedCall::invoke(HostState& host, REALobject receiver, std::vector<Value>& args,
                           const Value* trailing) const {
  const size_t declared = declaration_.params.size();
  if (args.size() != declared) {
    throw HostError(declaration_.name + " takes " + std::to_string(declared) + " arguments, got " +
                    std::to_string(args.size()));
  }
  CallFrame frame(host, types_.size());
  if (receiver_) frame.passReceiver(receiver);
  for (size_t i = 0; i < arguments_.size(); ++i) {
    const Argument& argument = arguments_[i];
    frame.pass(i < declared ? args[i] : trailing[i - declared], argument.type, argument.byRef, argument.locked);
  }

  RawValue raw{};
  {
    // What the plug-in's work allocates in the host and the substitute may be made to fail.
    kzv::faults::FaultWindow window;
    ffi_call(&cif_, FFI_FN(function_), &raw, frame.values());
  }

  const size_t first = receiver_ ? 1 : 0;
  for (size_t i = 0; i < declared; ++i) {
    const Argument& argument = arguments_[i];
    if (!argument.byRef) continue;
    const CallFrame::Slot& slot = frame.slot(first + i);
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

const std::shared_ptr<const PreparedCall>& MethodCall(const MethodInfo& m, bool receiver) {
  return Prepared(m.preparedCall, [&] {
    return std::make_shared<const PreparedCall>(m.function, receiver, m.declaration, std::vector<TypeRef>{},
                                                m.declaration.result);
  });
}

// The setter of a get/set pair takes the object and the value.
const std::shared_ptr<const PreparedCall>& MethodSetterCall(const MethodInfo& m) {
  return Prepared(m.preparedSetter, [&] {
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
    return std::make_shared<const PreparedCall>(p.setter, true, Declaration{p.name, p.name, {}, {}},
                                                std::vector<TypeRef>{kIntegerType, p.type}, kNothingType);
  });
}

}  // namespace rbhost
