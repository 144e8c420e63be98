// Values a program holds: numbers, Booleans, and counted references to host strings and
// objects. A reference is released when the holder goes away.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "rb/host_types.h"

namespace rbhost {

namespace detail {
void Retain(REALobject object);
void Release(REALobject object);
void Retain(REALstring string);
void Release(REALstring string);
}  // namespace detail

// One reference to a host handle (REALobject or REALstring), or nil.
template <typename Handle>
class Ref {
 public:
  Ref() = default;
  static Ref adopt(Handle handle) { return Ref(handle); }
  static Ref retain(Handle handle) {
    if (handle != nullptr) detail::Retain(handle);
    return Ref(handle);
  }
  Ref(const Ref& other) : handle_(other.handle_) {
    if (handle_ != nullptr) detail::Retain(handle_);
  }
  Ref(Ref&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Ref() { reset(); }

  void reset() {
    if (handle_ != nullptr) detail::Release(std::exchange(handle_, nullptr));
  }
  // Gives the reference away (to a plug-in that takes it over).
  Handle release() { return std::exchange(handle_, nullptr); }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
  friend bool operator!=(const Ref& a, const Ref& b) { return a.handle_ != b.handle_; }

 private:
  explicit Ref(Handle handle) : handle_(handle) {}
  Handle handle_ = nullptr;
};

using ObjectRef = Ref<REALobject>;
using StringRef = Ref<REALstring>;

// A Double where an Integer is wanted, as a compiled program converts it on the i386
// target: truncated toward zero; NaN and values outside the 32-bit range give
// -2147483648 (the x87 and SSE "integer indefinite" answer). The host's calls, properties
// and assignments and the script all convert with this.
int32_t IntegerFromDouble(double value);

class Value {
 public:
  enum class Kind { Nothing, Integer, Double, Boolean, String, Object };

  Value() = default;
  Value(int32_t v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(bool v) : data_(v) {}
  Value(StringRef v) : data_(std::move(v)) {}
  Value(ObjectRef v) : data_(std::move(v)) {}
  Value(const char*) = delete;  // a string needs the host: Host::string

  static Value nil() { return Value(); }

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool isNil() const;

  int32_t integer() const;
  double number() const;  // integers read as doubles
  bool boolean() const;
  std::string text() const;  // a string's bytes; nil reads as ""
  const StringRef& stringRef() const;
  const ObjectRef& object() const;
  REALobject handle() const { return object().get(); }

  std::string describe() const;  // for messages

 private:
  std::variant<std::monostate, int32_t, double, bool, StringRef, ObjectRef> data_;
};

}  // namespace rbhost
