// What the plug-ins call QuickTime through: every operation of qt/operations.def under
// QuickTime's published name. A call reaches the library's dispatcher, bound on the first
// call (qt/binding.h); while the library or its dispatcher is missing, an operation whose
// result is a result code answers -2095 (qtmlDllLoadErr) and any other answers 0, null or
// nothing, and the next call tries the binding again.
#pragma once

#include <type_traits>

#include "qt/binding.h"
#include "qt/dispatch.h"
#include "qt/types.h"

namespace qt {

// What the dispatcher's 32-bit answer stands for.
template <typename Result>
Result FromWord(long word) {
  if constexpr (std::is_pointer_v<Result>) {
    return reinterpret_cast<Result>(word);
  } else {
    return static_cast<Result>(word);
  }
}

enum class WhenMissing { ResultCode, Nothing };

template <typename Result, WhenMissing Missing>
Result MissingAnswer() {
  if constexpr (std::is_void_v<Result>) {
    return;
  } else if constexpr (Missing == WhenMissing::ResultCode) {
    return static_cast<Result>(qtmlDllLoadErr);
  } else {
    return Result();
  }
}

template <long Selector, WhenMissing Missing, typename Signature>
struct Operation;

template <long Selector, WhenMissing Missing, typename Result, typename... Args>
struct Operation<Selector, Missing, Result(Args...)> {
  Result operator()(Args... args) const {
    const Dispatcher dispatcher = QuickTimeDispatcher();
    if (dispatcher == nullptr) return MissingAnswer<Result, Missing>();
    if constexpr (std::is_void_v<Result>) {
      dispatcher(Selector, args...);
    } else {
      return FromWord<Result>(dispatcher(Selector, args...));
    }
  }
};

template <long What, typename Signature>
struct ComponentCall;

template <long What, typename Instance, typename... Args>
struct ComponentCall<What, ComponentResult(Instance, Args...)> {
  ComponentResult operator()(Instance instance, Args... args) const {
    const Dispatcher dispatcher = QuickTimeDispatcher();
    if (dispatcher == nullptr) return qtmlDllLoadErr;
    return static_cast<ComponentResult>(
        dispatcher(kComponentCallSelector, instance, kParameterSize<Args...>, What, args...));
  }
};

}  // namespace qt

#define QT_CODE_CALL(selector, name, Result, ...) \
  inline constexpr qt::Operation<selector, qt::WhenMissing::ResultCode, Result(__VA_ARGS__)> name{};
#define QT_VALUE_CALL(selector, name, Result, ...) \
  inline constexpr qt::Operation<selector, qt::WhenMissing::Nothing, Result(__VA_ARGS__)> name{};
#define QT_COMPONENT_CALL(type, what, name, Instance, ...) \
  inline constexpr qt::ComponentCall<what, ComponentResult(Instance, ##__VA_ARGS__)> name{};
#include "qt/operations.def"
#undef QT_CODE_CALL
#undef QT_VALUE_CALL
#undef QT_COMPONENT_CALL
