#include "calls.h"

#include <allocation_faults.h>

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
    case TypeKind::Color: raw.integer = value.kind() == Value::Kind::Double ? static_cast<int32_t>(value.number()) : value.integer(); break;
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

// Holds a handle argument locked for the length of a call, as the host does for the
// temporaries of an expression.
class CallLock {
 public:
  CallLock(HostState& host, const TypeRef& type, void* handle) : host_(host), type_(type.kind), handle_(handle) {
    if (type_ == TypeKind::Object) host_.lock(static_cast<REALobject>(handle_));
    if (type_ == TypeKind::String) host_.lock(static_cast<REALstring>(handle_));
  }
  CallLock(CallLock&& other) noexcept
      : host_(other.host_), type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
  CallLock(const CallLock&) = delete;
  CallLock& operator=(const CallLock&) = delete;
  ~CallLock() {
    if (type_ == TypeKind::Object) host_.unlock(static_cast<REALobject>(handle_));
    if (type_ == TypeKind::String) host_.unlock(static_cast<REALstring>(handle_));
  }

 private:
  HostState& host_;
  TypeKind type_;
  void* handle_;
};

}  // namespace

Value Invoke(HostState& host, void* function, REALobject receiver, const Declaration& declaration,
             std::vector<Value>& args, const std::vector<Extra>& extras, const TypeRef& result) {
  if (args.size() != declaration.params.size()) {
    throw HostError(declaration.name + " takes " + std::to_string(declaration.params.size()) + " arguments, got " +
                    std::to_string(args.size()));
  }
  // Reserved up front: the call passes the addresses of these slots.
  const size_t slots = 1 + args.size() + extras.size();
  std::vector<ffi_type*> types;
  std::vector<RawValue> storage;
  std::vector<void*> byRefAddresses;  // the byref pointers themselves
  std::vector<void*> values;
  std::vector<CallLock> locks;
  types.reserve(slots);
  storage.reserve(slots);
  byRefAddresses.reserve(slots);
  values.reserve(slots);
  locks.reserve(slots);

  if (receiver != nullptr) {
    types.push_back(&ffi_type_pointer);
    storage.push_back(RawValue{});
    storage.back().handle = receiver;
    values.push_back(&storage.back());
  }
  auto pass = [&](const Value& value, const TypeRef& type, bool byRef) {
    storage.push_back(ToRaw(host, value, type));
    RawValue& slot = storage.back();
    if (type.isHandle()) locks.emplace_back(host, type, slot.handle);
    if (byRef) {
      byRefAddresses.push_back(&slot);
      types.push_back(&ffi_type_pointer);
      values.push_back(&byRefAddresses.back());
    } else {
      types.push_back(FfiTypeOf(type, false));
      values.push_back(&slot);
    }
    return &slot;
  };
  std::vector<RawValue*> byRefSlots(args.size(), nullptr);
  for (size_t i = 0; i < args.size(); ++i) {
    const Parameter& param = declaration.params[i];
    RawValue* slot = pass(args[i], param.type, param.byRef);
    if (param.byRef) byRefSlots[i] = slot;
  }
  for (const Extra& extra : extras) pass(extra.value, extra.type, false);

  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), FfiTypeOf(result, true),
                   types.data()) != FFI_OK) {
    throw HostError("cannot call " + declaration.text);
  }
  RawValue raw{};
  {
    // What the plug-in's work allocates in the host and the substitute may be made to fail.
    kzv::faults::FaultWindow window;
    ffi_call(&cif, FFI_FN(function), &raw, values.data());
  }

  for (size_t i = 0; i < args.size(); ++i) {
    if (byRefSlots[i] == nullptr) continue;
    const TypeRef& type = declaration.params[i].type;
    RawValue before = ToRaw(host, args[i], type);
    // A handle the function wrote is one it hands over; an unchanged one stays the caller's.
    if (type.isHandle() && before.handle == byRefSlots[i]->handle) continue;
    args[i] = FromRaw(*byRefSlots[i], type, HandleOwnership::Adopt);
  }
  return FromRaw(raw, result, HandleOwnership::Adopt);
}

}  // namespace rbhost
