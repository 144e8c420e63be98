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

// Far from small integers and from heap addresses a program might confuse them with.
uintptr_t NewReference() {
  static uintptr_t next = 0x51000000;
  next += 0x10;
  if (next >= 0x5F000000) next = 0x51000010;
  return next;
}

}  // namespace qtimpl

namespace qttest {

void resetFaults();

void reset() {
  resetFaults();
  for (void (*resetPart)() : hooks()) resetPart();
}

}  // namespace qttest
