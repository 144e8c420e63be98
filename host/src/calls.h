// Calling plug-in functions with the shapes their declarations give, through libffi.
#pragma once

#include <cstring>
#include <vector>

#include "state.h"

namespace rbhost {

// The C type a declared type travels as.
ffi_type* FfiTypeOf(const TypeRef& type, bool asResult);

// How well a value fits a declared type: 0 not at all, 1 after conversion, 2 exactly.
int Fit(const HostState& host, const Value& value, const TypeRef& type);

// A plain value as the raw words a plug-in function receives.
union RawValue {
  int32_t integer;
  uint8_t boolean;
  double number;
  void* handle;
  ffi_arg word;
};

RawValue ToRaw(const HostState& host, const Value& value, const TypeRef& type);

// A raw result as a value. Handles in results carry a reference the caller takes over
// (adopted); handles the host only borrows (event arguments) are retained.
enum class HandleOwnership { Adopt, Retain };
Value FromRaw(const RawValue& raw, const TypeRef& type, HandleOwnership ownership);

// Calls `function` with an optional receiver, the declared parameters (byref values are
// written back into `args`), and extra trailing values (a property parameter word, an
// assigned value).
struct Extra {
  Value value;
  TypeRef type;
};
Value Invoke(HostState& host, void* function, REALobject receiver, const Declaration& declaration,
             std::vector<Value>& args, const std::vector<Extra>& extras, const TypeRef& result);

}  // namespace rbhost
