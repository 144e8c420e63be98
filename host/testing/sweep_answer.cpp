#include "sweep_answer.h"

namespace rbhost::testing {

bool SweepAnswer::part(const std::string& what, bool whole) {
  ++parts_;
  if (!whole) missing_.push_back(what);
  return whole;
}

std::string SweepAnswer::missing() const {
  std::string lines;
  for (const std::string& what : missing_) lines += "\n  " + what;
  return lines;
}

}  // namespace rbhost::testing
