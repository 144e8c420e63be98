#include "native_calls.h"

#include <array>
#include <utility>

namespace rbhost {

namespace {

// A function of N word parameters, called with the N words in order: the words land on the
// stack as the function's arguments, whatever types it declares them as.
template <size_t>
using Word = uint32_t;

template <typename Result, size_t... I>
Result CallWithWords(void* function, const uint32_t* words, std::index_sequence<I...>) {
  return reinterpret_cast<Result (*)(Word<I>...)>(function)(words[I]...);
}

template <ResultRegister Register, size_t N>
void Call(void* function, const uint32_t* words, RawValue& result) {
  constexpr auto kWords = std::make_index_sequence<N>();
  if constexpr (Register == ResultRegister::St0) {
    result.number = CallWithWords<double>(function, words, kWords);
  } else if constexpr (Register == ResultRegister::Eax) {
    result.word = CallWithWords<uint32_t>(function, words, kWords);
  } else {
    CallWithWords<void>(function, words, kWords);
  }
}

template <ResultRegister Register, size_t... N>
constexpr std::array<NativeCaller, sizeof...(N)> Callers(std::index_sequence<N...>) {
  return {&Call<Register, N>...};
}

constexpr auto kCallerCounts = std::make_index_sequence<kMostArgumentWords + 1>();
constexpr std::array<NativeCaller, kMostArgumentWords + 1> kCallers[] = {
    Callers<ResultRegister::None>(kCallerCounts),
    Callers<ResultRegister::Eax>(kCallerCounts),
    Callers<ResultRegister::St0>(kCallerCounts),
};

// Handler entry points: one per event id, so that the handler of (object, event) is found
// from the object the plug-in passes first. A variadic function reads the arguments of a
// plain call, since on i386 both lie on the caller's stack alike.
template <uint32_t EventId>
uint32_t WordHandler(REALobject object, ...) {
  va_list arguments;
  va_start(arguments, object);
  const RawValue answer = RunEventHandler(EventId, object, arguments);
  va_end(arguments);
  return answer.word;
}

template <uint32_t EventId>
double DoubleHandler(REALobject object, ...) {
  va_list arguments;
  va_start(arguments, object);
  const RawValue answer = RunEventHandler(EventId, object, arguments);
  va_end(arguments);
  return answer.number;
}

template <uint32_t... Id>
std::array<void*, sizeof...(Id)> WordHandlers(std::integer_sequence<uint32_t, Id...>) {
  return {reinterpret_cast<void*>(&WordHandler<Id>)...};
}

template <uint32_t... Id>
std::array<void*, sizeof...(Id)> DoubleHandlers(std::integer_sequence<uint32_t, Id...>) {
  return {reinterpret_cast<void*>(&DoubleHandler<Id>)...};
}

constexpr auto kEventIds = std::make_integer_sequence<uint32_t, kHandlerEntryPoints>();
const std::array<void*, kHandlerEntryPoints> kWordHandlers = WordHandlers(kEventIds);
const std::array<void*, kHandlerEntryPoints> kDoubleHandlers = DoubleHandlers(kEventIds);

}  // namespace

NativeCaller CallerFor(ResultRegister result, size_t words) {
  if (words > kMostArgumentWords) return nullptr;
  return kCallers[static_cast<size_t>(result)][words];
}

void* HandlerEntryPoint(uint32_t eventId, ResultRegister result) {
  if (eventId >= kHandlerEntryPoints) return nullptr;
  return result == ResultRegister::St0 ? kDoubleHandlers[eventId] : kWordHandlers[eventId];
}

}  // namespace rbhost
