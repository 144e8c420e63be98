/*
 * Reads a Value as one of its kinds and ties references to the host's counts. An accessor asked
 * for the wrong kind throws HostError through WrongKind, with describe telling what was found; but
 * Nothing reads as a nil string or object, and an Integer also reads as a number. Retain and
 * Release do nothing while gState is null.
 */
#include "rbhost/value.h"

#include <cstdint>

#include "state.h"

namespace rbhost {

namespace detail {
void Retain(REALobject object) {
  if (gState != nullptr) gState->lock(object);
}
void Release(REALobject object) {
  if (gState != nullptr) gState->unlock(object);
}
void Retain(REALstring string) {
  if (gState != nullptr) gState->lock(string);
}
void Release(REALstring string) {
  if (gState != nullptr) gState->unlock(string);
}
}  // namespace detail

// Drops the fraction, so the open bounds lie one past the int32 range: 2147483647.9 gives
// 2147483647 and -2147483648.5 gives -2147483648. Anything beyond, infinities included, gives
// INT32_MIN, because the cast would be undefined there.
int32_t IntegerFromDouble(double value) {
  // The comparisons are false for NaN.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

namespace {
const char* KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Nothing: return "nil";
    case Value::Kind::Integer: return "Integer";
    case Value::Kind::Double: return "Double";
    case Value::Kind::Boolean: return "Boolean";
    case Value::Kind::String: return "String";
    case Value::Kind::Object: return "Object";
  }
  return "?";
}

[[noreturn]] void WrongKind(const Value& v, const char* wanted) {
  throw HostError(std::string("expected ") + wanted + ", got " + v.describe());
}
}  // namespace

bool Value::isNil() const {
  switch (kind()) {
    case Kind::Nothing: return true;
    case Kind::String: return !stringRef();
    case Kind::Object: return !object();
    default: return false;
  }
}

int32_t Value::integer() const {
  if (kind() != Kind::Integer) WrongKind(*this, "Integer");
  return std::get<int32_t>(data_);
}

double Value::number() const {
  if (kind() == Kind::Integer) return std::get<int32_t>(data_);
  if (kind() != Kind::Double) WrongKind(*this, "Double");
  return std::get<double>(data_);
}

bool Value::boolean() const {
  if (kind() != Kind::Boolean) WrongKind(*this, "Boolean");
  return std::get<bool>(data_);
}

// Returns a reference, so the nil answer for Nothing has to be a static that outlives the call.
const StringRef& Value::stringRef() const {
  static const StringRef kNil;
  if (kind() == Kind::Nothing) return kNil;
  if (kind() != Kind::String) WrongKind(*this, "String");
  return std::get<StringRef>(data_);
}

// Skips the length byte and takes the length from the record, so zeros inside the text and texts
// over 255 bytes come through whole.
std::string Value::text() const {
  REALstring s = stringRef().get();
  return s != nullptr ? std::string(reinterpret_cast<const char*>(s->buffer + 1), s->length) : std::string();
}

const ObjectRef& Value::object() const {
  static const ObjectRef kNil;
  if (kind() == Kind::Nothing) return kNil;
  if (kind() != Kind::Object) WrongKind(*this, "Object");
  return std::get<ObjectRef>(data_);
}

std::string Value::describe() const {
  switch (kind()) {
    case Kind::Integer: return "Integer " + std::to_string(integer());
    case Kind::Double: return "Double " + std::to_string(number());
    case Kind::Boolean: return boolean() ? "True" : "False";
    case Kind::String: return stringRef() ? "String \"" + text() + "\"" : "nil String";
    case Kind::Object:
      // A reference to an object no longer live is described as nil, while isNil looks only at the
      // reference.
      if (!object() || gState == nullptr || !gState->isLive(handle())) return "nil";
      return "a " + gState->classOf(handle()).name;
    default: return KindName(kind());
  }
}

}  // namespace rbhost
