// How the parts of a substitute return to their defaults when a test resets it: each part
// registers its reset with a static Hook; resetAll() runs them in the order they came.
// `Substitute` is a tag type of the substitute's own, so that each keeps its own list.
#pragma once

#include <vector>

#include "substitute/process_wide.h"

namespace substitute {

template <class Substitute>
class ResetRegistry {
 public:
  class Hook {
   public:
    explicit Hook(void (*reset)()) { hooks().resets.push_back(reset); }
  };

  static void resetAll() {
    for (void (*reset)() : hooks().resets) reset();
  }

 private:
  struct Hooks {
    std::vector<void (*)()> resets;
  };
  static Hooks& hooks() { return processWide<Hooks>(); }
};

}  // namespace substitute
