// What the call-shape functions of the call probe answer, computed alike by the probe and
// by the tests that call it: a fold of the arguments in order, so that a word out of place,
// missing or left over changes the answer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace call_shapes {

// The most argument words the host passes in one call.
constexpr size_t kMostWords = 32;

// The values the tests pass as argument i: no two alike, and doubles exact in quarters.
constexpr int32_t IntegerArgument(size_t i) { return static_cast<int32_t>(0x01020304u * (i + 1) ^ (i << 28)); }
constexpr double DoubleArgument(size_t i) { return -1000.25 + 3.5 * static_cast<double>(i); }
constexpr int32_t Quarters(double value) { return static_cast<int32_t>(value * 4); }

constexpr uint32_t kFoldStart = 17;
constexpr uint32_t FoldStep(uint32_t folded, int32_t value) { return folded * 31 + static_cast<uint32_t>(value); }

template <typename... Values>
constexpr uint32_t Fold(Values... values) {
  uint32_t folded = kFoldStart;
  ((folded = FoldStep(folded, values)), ...);
  return folded;
}

}  // namespace call_shapes
