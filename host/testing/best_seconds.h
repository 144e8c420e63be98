// Timing for benchmarks: the best of several runs, in seconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace rbhost::testing {

inline double BestSeconds(int runs, const std::function<void()>& work) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace rbhost::testing
