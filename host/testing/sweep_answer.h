// What one run of a sweep's operation answered, as the operation accounts for it: each
// part of the answer (a value, an object, a file's bytes) noted as whole -- the full correct
// result -- or not -- missing, a failure value, a piece of the result. The sweep holds a
// run that reached no failure point to an answer that is whole in every part.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rbhost::testing {

class SweepAnswer {
 public:
  // Notes a part of the answer; answers `whole`, so that the operation can go on by it.
  bool part(const std::string& what, bool whole);
  // A part that is whole when `value` equals `correct`.
  template <typename Value, typename Correct>
  bool part(const std::string& what, const Value& value, const Correct& correct) {
    if (value == correct) return part(what, true);
    return part(what + ": " + ::testing::PrintToString(value) + " where the whole answer is " +
                    ::testing::PrintToString(correct),
                false);
  }

  unsigned parts() const { return parts_; }
  // Some part was noted, and every part noted was whole.
  bool whole() const { return parts_ > 0 && missing_.empty(); }
  // The parts that were not whole, one a line.
  std::string missing() const;

 private:
  unsigned parts_ = 0;
  std::vector<std::string> missing_;
};

}  // namespace rbhost::testing
