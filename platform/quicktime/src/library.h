// Inside our QuickTime: the implementation of every operation of the list, under its
// published name in namespace qtimpl, and what the implementations share.
#pragma once

#include <qt/types.h>

#include <exception>

namespace qtimpl {

#define QT_CODE_CALL(selector, name, Result, ...) Result name(__VA_ARGS__);
#define QT_VALUE_CALL(selector, name, Result, ...) Result name(__VA_ARGS__);
#define QT_COMPONENT_CALL(type, what, name, Instance, ...) ComponentResult name(Instance, ##__VA_ARGS__);
#include <qt/operations.def>
#undef QT_CODE_CALL
#undef QT_VALUE_CALL
#undef QT_COMPONENT_CALL

// A failed operation: the dispatcher answers the code (or 0 for an operation that answers
// a value) and records it as the memory manager's or the movie toolbox's last error.
class Failure : public std::exception {
 public:
  explicit Failure(long code) : code_(code) {}
  long code() const { return code_; }
  const char* what() const noexcept override { return "QuickTime operation failed"; }

 private:
  long code_;
};

[[noreturn]] inline void Fail(long code) { throw Failure(code); }
inline void Check(bool condition, long code) {
  if (!condition) Fail(code);
}

// The last errors, as MemError and GetMoviesError report them.
struct LastErrors {
  OSErr memory = noErr;
  OSErr movies = noErr;
};
LastErrors& Errors();

// The type of a component instance, 0 when it is none; for the dispatcher's component calls.
OSType InstanceType(ComponentInstance instance);

}  // namespace qtimpl
