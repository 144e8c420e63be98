// "theQuickTimeDispatcher": one case per operation of the list, each taking its
// arguments as the stubs passed them and answering as the stubs expect. The last errors
// are kept here: an operation clears its family's last error, and a failure (a result
// code, or a Failure thrown by the implementation) becomes it. No exception leaves.
#include <cstdarg>
#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>

#include <qt/dispatch.h>

#include "faults.h"
#include "seam_parts.h"
#include "library.h"
#include "objects.h"

namespace qtimpl {

LastErrors& Errors() { return processWide<LastErrors>(); }

}  // namespace qtimpl

namespace {

using qtimpl::Errors;

// An argument as C passed it through "...": integers narrower than int arrive as int.
template <typename T>
T Take(va_list& arguments) {
  if constexpr (std::is_integral_v<T> && sizeof(T) < sizeof(int)) {
    return static_cast<T>(va_arg(arguments, int));
  } else {
    return va_arg(arguments, T);
  }
}

template <typename Result>
long ToWord(Result result) {
  if constexpr (std::is_pointer_v<Result>) {
    return reinterpret_cast<long>(result);
  } else {
    return static_cast<long>(result);
  }
}

bool IsMemoryManager(long selector) { return (selector >> 8) == 0x01; }

bool IsErrorQuery(const char* name) {
  return std::strcmp(name, "MemError") == 0 || std::strcmp(name, "GetMoviesError") == 0;
}

void Record(long selector, long code) {
  OSErr& error = IsMemoryManager(selector) ? Errors().memory : Errors().movies;
  error = static_cast<OSErr>(code);
}

// One operation: its arguments in order, a test's failure if one is due, then the call.
// Running out of memory anywhere in it, the library's own bookkeeping included, is
// memFullErr.
template <long Selector, bool AnswersCode, typename Result, typename... Args>
long Run(qtimpl::Operation point, const char* name, Result (*operation)(Args...), va_list& arguments) noexcept {
  std::tuple<Args...> values{Take<Args>(arguments)...};
  const bool query = IsErrorQuery(name);
  try {
    const long failure = qtimpl::InjectedFailure(point);
    if (failure != 0) {
      Record(Selector, failure);
      return AnswersCode ? failure : 0;
    }
    // Recorded again once it has run: what QuickTime calls back (a progress procedure)
    // may call other operations meanwhile.
    if (!query) Record(Selector, noErr);
    if constexpr (std::is_void_v<Result>) {
      std::apply(operation, values);
      if (!query) Record(Selector, noErr);
      return 0;
    } else {
      const Result result = std::apply(operation, values);
      if constexpr (AnswersCode) {
        if (!query) Record(Selector, static_cast<long>(result));
      } else {
        if (!query) Record(Selector, noErr);
      }
      return ToWord(result);
    }
  } catch (const qtimpl::Failure& f) {
    Record(Selector, f.code());
    return AnswersCode ? f.code() : 0;
  } catch (const std::bad_alloc&) {
    Record(Selector, memFullErr);
    return AnswersCode ? memFullErr : 0;
  } catch (...) {
    Record(Selector, internalQuickTimeError);
    return AnswersCode ? internalQuickTimeError : 0;
  }
}

// A component call: the instance came first; the parameter size must be the call's own.
template <typename Instance, typename... Args>
long RunComponent(qtimpl::Operation point, ComponentResult (*operation)(Instance, Args...),
                  ComponentInstance instance, long parameterSize, va_list& arguments) noexcept {
  if (parameterSize != qt::kParameterSize<Args...>) return badComponentSelector;
  std::tuple<Instance, Args...> values{reinterpret_cast<Instance>(instance), Take<Args>(arguments)...};
  try {
    if (const long failure = qtimpl::InjectedFailure(point); failure != 0) return failure;
    return std::apply(operation, values);
  } catch (const qtimpl::Failure& f) {
    return f.code();
  } catch (const std::bad_alloc&) {
    return memFullErr;
  } catch (...) {
    return internalQuickTimeError;
  }
}

long DispatchComponentCall(va_list& arguments) noexcept {
  [[maybe_unused]] const auto instance = va_arg(arguments, ComponentInstance);
  [[maybe_unused]] const long parameterSize = va_arg(arguments, long);
  const long what = va_arg(arguments, long);
  const OSType type = qtimpl::InstanceType(instance);
  if (type == 0) return badComponentInstance;
  switch (qt::ComponentCallKey(type, what)) {
#define QT_CODE_CALL(selector, name, Result, ...)
#define QT_VALUE_CALL(selector, name, Result, ...)
#define QT_COMPONENT_CALL(type, what, name, Instance, ...) \
  case qt::ComponentCallKey(type, what):                   \
    return RunComponent<Instance, ##__VA_ARGS__>(qtimpl::Operation::name, &qtimpl::name, instance, parameterSize, \
                                                 arguments);
#include <qt/operations.def>
#undef QT_CODE_CALL
#undef QT_VALUE_CALL
#undef QT_COMPONENT_CALL
    default:
      return badComponentSelector;
  }
}

long Dispatch(long selector, va_list& arguments) noexcept {
  switch (selector) {
#define QT_CODE_CALL(selector, name, Result, ...) \
  case selector:                                  \
    return Run<selector, true, Result, ##__VA_ARGS__>(qtimpl::Operation::name, #name, &qtimpl::name, arguments);
#define QT_VALUE_CALL(selector, name, Result, ...) \
  case selector:                                   \
    return Run<selector, false, Result, ##__VA_ARGS__>(qtimpl::Operation::name, #name, &qtimpl::name, arguments);
#define QT_COMPONENT_CALL(type, what, name, Instance, ...)
#include <qt/operations.def>
#undef QT_CODE_CALL
#undef QT_VALUE_CALL
#undef QT_COMPONENT_CALL
    case qt::kComponentCallSelector:
      return DispatchComponentCall(arguments);
    case qtseam::kSeamSelector:
      return reinterpret_cast<long>(&qtseam::TheSeam());
    default:
      return paramErr;
  }
}

}  // namespace

// The library's one entry, exported by name.
#ifdef _WIN32
#define QT_DISPATCHER_EXPORT __declspec(dllexport)
#else
#define QT_DISPATCHER_EXPORT __attribute__((visibility("default")))
#endif

extern "C" QT_DISPATCHER_EXPORT long theQuickTimeDispatcher(long selector, ...) {
  va_list arguments;
  va_start(arguments, selector);
  const long answer = Dispatch(selector, arguments);
  va_end(arguments);
  return answer;
}
