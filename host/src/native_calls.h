// Calls across the C boundary with plug-in code, both ways, in the i386 C calling
// convention that plug-ins and the host share: every argument is one 32-bit word on the
// stack, or two for a double (its low word first), pushed by the caller, who also takes
// them off again; a result comes back in eax (a word: integers, colours, handles), in AL
// (a boolean, the rest of eax undefined) or in st(0) (a double).
#pragma once

#include <rb/host_types.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace rbhost {

// A plain value as the raw words a plug-in function receives or answers.
union RawValue {
  int32_t integer;
  uint8_t boolean;  // the low byte of the word: all of a boolean result that is defined
  double number;
  void* handle;
  uint32_t word;
};

// Where a result comes back: nowhere, in eax (AL for a boolean: the low byte of `word`),
// or in st(0).
enum class ResultRegister { None, Eax, St0 };

// The most argument words a call passes: three times the longest declaration of any
// plug-in (ten words with its object), and more than a property's accessors take.
constexpr size_t kMostArgumentWords = 32;

// Calls `function` with `words` as its stack arguments and stores what it answers in
// `result` (nothing for ResultRegister::None).
using NativeCaller = void (*)(void* function, const uint32_t* words, RawValue& result);

// The caller for that many argument words and that result; null beyond kMostArgumentWords.
NativeCaller CallerFor(ResultRegister result, size_t words);

// The other way: entry points plug-ins call as event handlers ("GetEventInstance"), one per
// event id and result register, each called as `result handler(object, arguments...)`.
// An entry point runs RunEventHandler (events.cpp) with its event id, the object and the
// arguments after it, and answers the value it gives in its register.
constexpr uint32_t kHandlerEntryPoints = 256;  // event ids 0 to 255 have one
void* HandlerEntryPoint(uint32_t eventId, ResultRegister result);
RawValue RunEventHandler(uint32_t eventId, REALobject object, va_list arguments) noexcept;

}  // namespace rbhost
