#include "operators.h"

#include "script_error.h"
#include "text.h"

namespace rbscript {

using rbhost::TypeKind;
using rbhost::TypeRef;
using rbhost::Value;
using Kind = rbhost::Value::Kind;

namespace {

bool IsNumber(const Value& v) { return v.kind() == Kind::Integer || v.kind() == Kind::Double; }
bool BothIntegers(const Value& a, const Value& b) { return a.kind() == Kind::Integer && b.kind() == Kind::Integer; }
// Nothing counts as an object here, which is what lets Equal compare an object with Nil.
bool IsObjectOrNil(const Value& v) { return v.kind() == Kind::Object || v.kind() == Kind::Nothing; }

// Integer arithmetic wraps at 32 bits, as the host's Integer does.
Value Wrapped(int64_t v) { return Value(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)))); }

// Every Integer the script makes of a Double comes from here.
int32_t AsInteger(const Value& v) {
  return v.kind() == Kind::Integer ? v.integer() : rbhost::IntegerFromDouble(v.number());
}

// The operator as the script spells it, for error messages.
const char* Symbol(BinaryOp op) {
  switch (op) {
    case BinaryOp::Add: return "+";
    case BinaryOp::Subtract: return "-";
    case BinaryOp::Multiply: return "*";
    case BinaryOp::Divide: return "/";
    case BinaryOp::IntegerDivide: return "\\";
    case BinaryOp::Modulo: return "Mod";
    case BinaryOp::Equal: return "=";
    case BinaryOp::NotEqual: return "<>";
    case BinaryOp::Less: return "<";
    case BinaryOp::Greater: return ">";
    case BinaryOp::LessEqual: return "<=";
    case BinaryOp::GreaterEqual: return ">=";
    case BinaryOp::And: return "And";
    case BinaryOp::Or: return "Or";
  }
  return "?";
}

[[noreturn]] void Mismatch(BinaryOp op, const Value& left, const Value& right) {
  std::string message =
      std::string("cannot apply ") + Symbol(op) + " to " + left.describe() + " and " + right.describe();
  if ((left.kind() == Kind::String) != (right.kind() == Kind::String) && (IsNumber(left) || IsNumber(right))) {
    message += " (Str turns a number into text)";
  }
  throw ScriptError(message);
}

// <0, 0, >0; only for two numbers or two strings.
int Compare(BinaryOp op, const Value& left, const Value& right) {
  // The last comparison yields a bool, which becomes 1 for greater and 0 for equal.
  if (BothIntegers(left, right)) return left.integer() < right.integer() ? -1 : left.integer() > right.integer();
  if (IsNumber(left) && IsNumber(right)) {
    double a = left.number(), b = right.number();
    // With a NaN the three tests all fail and the result is 2. The callers test for exactly -1, 0
    // and 1, so <, >, <=, >= and = are false and <> is true.
    return a < b ? -1 : a > b ? 1 : (a == b ? 0 : 2);  // NaN equals nothing
  }
  if (left.kind() == Kind::String && right.kind() == Kind::String) {
    return CompareIgnoringCase(left.text(), right.text());
  }
  Mismatch(op, left, right);
}

bool Equal(const Value& left, const Value& right) {
  // Objects are compared by identity: two separate objects with the same contents are not equal.
  if (IsObjectOrNil(left) && IsObjectOrNil(right)) return left.object().get() == right.object().get();
  if (left.kind() == Kind::Boolean && right.kind() == Kind::Boolean) return left.boolean() == right.boolean();
  // Two numbers or two strings are left for Compare; other pairs, such as a Boolean and an
  // Integer, throw there instead of counting as unequal.
  return Compare(BinaryOp::Equal, left, right) == 0;
}

uint32_t EncodingOf(const rbhost::Host& host, const Value& s) {
  // A string value may hold no host string at all, and the host is not asked about such a one.
  return s.stringRef() ? host.stringEncoding(s.stringRef()) : 0;
}

// The result takes the encoding both sides share, or that of the only side holding a host string.
// When the two differ, or neither side holds one, it is marked UTF-8.
Value Concatenate(rbhost::Host& host, const Value& left, const Value& right) {
  uint32_t encoding = kREALEncodingUTF8;
  if (!left.stringRef()) {
    encoding = right.stringRef() ? EncodingOf(host, right) : encoding;
  } else if (!right.stringRef() || EncodingOf(host, left) == EncodingOf(host, right)) {
    encoding = EncodingOf(host, left);
  }
  return Value(host.string(left.text() + right.text(), encoding));
}

}  // namespace

TypeRef ResolveType(const rbhost::Host& host, const std::string& name) {
  TypeRef type = rbhost::ParseType(name);
  // ParseType alone cannot tell a class from a misspelt name, so a type of kind Object must be
  // Object itself or a class in the registry.
  if (type.kind == TypeKind::Object && !rbhost::EqualsIgnoringCase(name, "Object") &&
      host.registry().findClass(name) == nullptr) {
    throw ScriptError("unknown type " + name);
  }
  return type;
}

// A declared String or Object starts as an empty reference of its own kind, not as a plain
// Nothing, so kind checks on a fresh variable still see a String or an Object.
Value DefaultValue(const TypeRef& type) {
  switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Color: return Value(int32_t{0});
    case TypeKind::Double: return Value(0.0);
    case TypeKind::Boolean: return Value(false);
    case TypeKind::String: return Value(rbhost::StringRef());
    case TypeKind::Object: return Value(rbhost::ObjectRef());
    case TypeKind::Nothing: break;
  }
  return Value();
}

Value Convert(const rbhost::Host& host, const Value& value, const TypeRef& type) {
  switch (type.kind) {
    case TypeKind::Integer:
    case TypeKind::Color:
      // Color shares the Integer rule, as a color is held in an Integer value.
      if (IsNumber(value)) return Value(AsInteger(value));
      break;
    case TypeKind::Double:
      if (IsNumber(value)) return Value(value.number());
      break;
    case TypeKind::Boolean:
      if (value.kind() == Kind::Boolean) return value;
      break;
    case TypeKind::String:
      if (value.kind() == Kind::String) return value;
      // Nil becomes an empty string, so later operators see a String and not Nothing.
      if (value.kind() == Kind::Nothing) return Value(rbhost::StringRef());
      break;
    case TypeKind::Object:
      if (value.kind() == Kind::Nothing) return Value(rbhost::ObjectRef());
      // A null object reference fits every class; any other object must be of the declared class
      // as isA judges it.
      if (value.kind() == Kind::Object && (!value.object() || host.isA(value.object(), type.name))) return value;
      break;
    case TypeKind::Nothing: return value;
  }
  throw ScriptError("type mismatch: expected " + type.name + ", got " + value.describe());
}

bool SameType(const TypeRef& a, const TypeRef& b) {
  // No conversion is considered: Integer and Color differ here although Convert treats them alike,
  // and two classes match by name only, ignoring case.
  return a.kind == b.kind && (a.kind != TypeKind::Object || rbhost::EqualsIgnoringCase(a.name, b.name));
}

bool Condition(const Value& value, const char* where) {
  if (value.kind() != Kind::Boolean)
    throw ScriptError(std::string(where) + " needs a Boolean, got " + value.describe());
  return value.boolean();
}

Value ApplyUnary(UnaryOp op, const Value& operand) {
  if (op == UnaryOp::Negate) {
    // Negating in 64 bits keeps the smallest Integer defined: -(-2147483648) is 2147483648, which
    // wraps back to -2147483648.
    if (operand.kind() == Kind::Integer) return Wrapped(-static_cast<int64_t>(operand.integer()));
    if (operand.kind() == Kind::Double) return Value(-operand.number());
    throw ScriptError("cannot negate " + operand.describe());
  }
  if (operand.kind() == Kind::Boolean) return Value(!operand.boolean());
  // Not on an Integer flips every bit: Not 0 is -1 and Not 5 is -6.
  if (operand.kind() == Kind::Integer) return Value(~operand.integer());
  throw ScriptError("Not needs a Boolean or an Integer, got " + operand.describe());
}

Value ApplyBinary(rbhost::Host& host, BinaryOp op, const Value& left, const Value& right) {
  switch (op) {
    case BinaryOp::Equal: return Value(Equal(left, right));
    case BinaryOp::NotEqual: return Value(!Equal(left, right));
    case BinaryOp::Less: return Value(Compare(op, left, right) == -1);
    case BinaryOp::Greater: return Value(Compare(op, left, right) == 1);
    case BinaryOp::LessEqual: {
      int c = Compare(op, left, right);
      return Value(c == -1 || c == 0);
    }
    case BinaryOp::GreaterEqual: {
      int c = Compare(op, left, right);
      return Value(c == 1 || c == 0);
    }
    case BinaryOp::And:
    case BinaryOp::Or:
      if (BothIntegers(left, right)) {
        // On Integers these are bitwise: 6 And 3 is 2, 6 Or 3 is 7. A Boolean with an Integer
        // matches neither case and ends in Mismatch.
        return Value(op == BinaryOp::And ? left.integer() & right.integer() : left.integer() | right.integer());
      }
      if (left.kind() == Kind::Boolean && right.kind() == Kind::Boolean) {
        return Value(op == BinaryOp::And ? left.boolean() && right.boolean() : left.boolean() || right.boolean());
      }
      break;
    case BinaryOp::Add:
      // Only two strings are joined. A string with a number falls through, matches no arithmetic
      // case and is reported by Mismatch.
      if (left.kind() == Kind::String && right.kind() == Kind::String) return Concatenate(host, left, right);
      [[fallthrough]];
    case BinaryOp::Subtract:
    case BinaryOp::Multiply:
      if (BothIntegers(left, right)) {
        // A product of two 32-bit values is at most 2^62 in size, so 64 bits hold each result
        // before it wraps: 2147483647 + 1 gives -2147483648.
        int64_t a = left.integer(), b = right.integer();
        return Wrapped(op == BinaryOp::Add ? a + b : op == BinaryOp::Subtract ? a - b : a * b);
      }
      if (IsNumber(left) && IsNumber(right)) {
        double a = left.number(), b = right.number();
        return Value(op == BinaryOp::Add ? a + b : op == BinaryOp::Subtract ? a - b : a * b);
      }
      break;
    case BinaryOp::Divide:
      if (IsNumber(left) && IsNumber(right)) return Value(left.number() / right.number());
      break;
    case BinaryOp::IntegerDivide:
    case BinaryOp::Modulo:
      if (IsNumber(left) && IsNumber(right)) {
        int64_t a = AsInteger(left), b = AsInteger(right);
        if (b == 0) throw ScriptError("division by zero");
        return Wrapped(op == BinaryOp::IntegerDivide ? a / b : a % b);
      }
      break;
  }
  Mismatch(op, left, right);
}

std::string TextOf(const Value& value, const char* where) {
  switch (value.kind()) {
    case Kind::Integer: return std::to_string(value.integer());
    case Kind::Double: return FormatDouble(value.number());
    case Kind::Boolean: return value.boolean() ? "True" : "False";
    case Kind::String: return value.text();
    // Objects and Nil have no text and are refused.
    default: throw ScriptError(std::string(where) + " takes strings, numbers and Booleans, got " + value.describe());
  }
}

}  // namespace rbscript
