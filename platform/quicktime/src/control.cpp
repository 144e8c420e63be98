// Test controls shared by every part: resets, and the references of the object tables.
#include <vector>

#include <quicktime_test_control.h>

#include "objects.h"
#include "resets.h"

namespace {
using Hooks = std::vector<void (*)()>;
Hooks& hooks() { return qtimpl::ProcessWide<Hooks>(); }
}  // namespace

namespace qtimpl {

ResetHook::ResetHook(void (*reset)()) { hooks().push_back(reset); }

namespace {

constexpr uintptr_t kFirstReference = 0x51000010;
constexpr uintptr_t kPastLastReference = 0x5F000000;
uintptr_t gNextReference = kFirstReference;

}  // namespace

// Far from small integers a program might confuse them with.
uintptr_t NewReference() {
  const uintptr_t reference = gNextReference;
  gNextReference += 0x10;
  if (gNextReference >= kPastLastReference) gNextReference = kFirstReference;
  return reference;
}

}  // namespace qtimpl

namespace qttest {

void comeRoundReferences() { qtimpl::gNextReference = qtimpl::kFirstReference; }

void resetFaults();

void reset() {
  resetFaults();
  for (void (*resetPart)() : hooks()) resetPart();
}

}  // namespace qttest
