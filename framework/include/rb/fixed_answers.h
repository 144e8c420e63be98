// Records of declarations that Windows has nothing behind: each keeps its place in the
// interface and answers a fixed value (FixedAnswer), or does nothing (Fixed<void, ...>),
// whatever it is given. Each builder makes one record from the declaration and its
// answer, so that such interfaces read as tables:
//   FixedMethod<kFalse, REALobject, int32_t>("Bold(index as integer) as boolean")
// The types after the answer are those the function receives: the object for a method of
// a class or extension, then the declared parameters.
#pragma once

#include "rb/records.h"

constexpr RBBoolean kFalse = 0;
constexpr RBBoolean kTrue = 1;
constexpr REALstring kNoString = nullptr;
constexpr REALobject kNoObject = nullptr;

// Answers `Answer`.
template <auto Answer, typename... Params>
inline REALmethodDefinition FixedMethod(const char* declaration, uint32_t flags = 0) {
  return Method(FixedAnswer<decltype(Answer), Answer, Params...>, declaration, flags);
}

// Answers `Answer`, and an assignment (obj.Name(params) = value) does nothing.
template <auto Answer, typename... Params>
inline REALmethodDefinition FixedAssignableMethod(const char* declaration, uint32_t flags = 0) {
  return GetSetMethod(FixedAnswer<decltype(Answer), Answer, Params...>, Fixed<void, Params..., decltype(Answer)>,
                      declaration, flags);
}

// A command that does nothing.
template <typename... Params>
inline REALmethodDefinition NoEffectMethod(const char* declaration, uint32_t flags = 0) {
  return Method(Fixed<void, Params...>, declaration, flags);
}

// Only assigned, never read; an assignment of a `Value` does nothing.
template <typename Value, typename... Params>
inline REALmethodDefinition AssignOnlyMethod(const char* declaration, uint32_t flags = 0) {
  return {nullptr, FunctionWord(Fixed<void, Params..., Value>), declaration, flags};
}
