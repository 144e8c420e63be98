// Repeatable random numbers and bytes for randomised tests.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace rbhost::testing {

// One engine serves all the draws, so a value depends on the seed and on every draw before it;
// adding a draw to a test changes those that follow.
class RandomSource {
 public:
  explicit RandomSource(uint32_t seed) : engine_(seed) {}

  // Both ends can be drawn; low must not exceed high.
  int32_t uniform(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(engine_); }
  uint32_t word() { return engine_(); }
  std::string bytes(int32_t count) {
    std::string result(static_cast<size_t>(count), '\0');
    for (char& c : result) c = static_cast<char>(uniform(0, 255));
    return result;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace rbhost::testing
