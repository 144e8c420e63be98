// Calling plug-in functions with the shapes their declarations give.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "native_calls.h"
#include "state.h"

namespace rbhost {

// The stack words a declared parameter takes, and the register a declared result comes
// back in.
size_t WordsOf(const TypeRef& type, bool byRef);
ResultRegister RegisterOf(const TypeRef& result);

// How well a value fits a declared type: 0 not at all, 1 after conversion, 2 exactly.
int Fit(const HostState& host, const Value& value, const TypeRef& type);

// A value as the raw word or words of its declared type; throws HostError when it does not fit.
RawValue ToRaw(const HostState& host, const Value& value, const TypeRef& type);

// A raw result as a value. Handles in results carry a reference the caller takes over
// (adopted); handles the host only borrows (event arguments) are retained.
enum class HandleOwnership { Adopt, Retain };
Value FromRaw(const RawValue& raw, const TypeRef& type, HandleOwnership ownership);

// A declaration resolved once into what every call of it takes: the function, the caller
// for its argument words and result, and where each argument goes. A call keeps its
// argument words on the stack, so the plug-in may re-enter the same call while it runs,
// and allocates nothing in the host.
class PreparedCall {
 public:
  // `receiver`: the object is passed first. `trailing`: values passed after the declared
  // parameters (a property's parameter word, an assigned value).
  PreparedCall(void* function, bool receiver, Declaration declaration, std::vector<TypeRef> trailing,
               TypeRef result);
  PreparedCall(const PreparedCall&) = delete;
  PreparedCall& operator=(const PreparedCall&) = delete;

  const Declaration& declaration() const { return declaration_; }
  bool takesReceiver() const { return receiver_; }

  // Byref values are written back into `args`; `trailing` holds one value per trailing
  // type. Handle arguments stay locked until the call ends.
  Value invoke(HostState& host, REALobject receiver, std::vector<Value>& args, const Value* trailing = nullptr) const;

 private:
  struct Argument {
    TypeRef type;
    bool byRef;
    bool locked;  // a handle, held for the length of the call
  };

  void* function_;
  bool receiver_;
  Declaration declaration_;
  std::vector<Argument> arguments_;  // the declared parameters, then the trailing values
  TypeRef result_;
  NativeCaller caller_ = nullptr;  // for the call's words, the object's included, and its result
};

// The prepared calls of registered functions, made at their first call and kept with
// their records.
const std::shared_ptr<const PreparedCall>& MethodCall(const MethodInfo& method, bool receiver);
const std::shared_ptr<const PreparedCall>& MethodSetterCall(const MethodInfo& method);  // a get/set pair's
const std::shared_ptr<const PreparedCall>& PropertyGetterCall(const PropertyInfo& property);
const std::shared_ptr<const PreparedCall>& PropertySetterCall(const PropertyInfo& property);

}  // namespace rbhost
