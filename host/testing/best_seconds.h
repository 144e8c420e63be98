// Timing for benchmarks: the best of several runs, in seconds. Benchmarks print times
// and ratios and never judge them; with --quick (their CTest entry) they run small sizes
// once, so that what they check is checked in every build.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace rbhost::testing {

// The best time of the runs measured so far; runs of several kinds may be interleaved,
// each kind keeping its own BestTime.
class BestTime {
 public:
  void measure(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best_ = std::min(best_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double seconds() const { return best_; }

 private:
  double best_ = std::numeric_limits<double>::infinity();
};

inline double BestSeconds(int runs, const std::function<void()>& work) {
  BestTime best;
  for (int i = 0; i < runs; ++i) best.measure(work);
  return best.seconds();
}

// How big a benchmark runs: in full, or --quick.
struct BenchmarkScale {
  bool quick;
  int runs;  // the same on both sides of every comparison

  // `full` of something in a full run, `small` of it in a quick one.
  template <typename T>
  T pick(T full, T small) const {
    return quick ? small : full;
  }
};

inline BenchmarkScale ScaleFromArguments(int argc, char** argv, int fullRuns) {
  const bool quick = argc > 1 && std::string_view(argv[1]) == "--quick";
  return {quick, quick ? 1 : fullRuns};
}

// "64 MiB", "256 KiB": a size as the benchmarks print it.
inline std::string SizeText(int64_t bytes) {
  return bytes >= (1 << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes >> 10) + " KiB";
}

}  // namespace rbhost::testing
