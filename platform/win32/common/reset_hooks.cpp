/*
 * Collects reset functions in a list made on first use, so hooks can register during static
 * initialisation, and runs them in order of registration.
 */
#include "common/reset_hooks.h"

#include <vector>

#include <win32_test_control.h>

#include "common/process_wide.h"

namespace {

using Hooks = std::vector<void (*)()>;

Hooks& hooks() { return win32::processWide<Hooks>(); }

}  // namespace

namespace win32 {

ResetHook::ResetHook(void (*reset)()) { hooks().push_back(reset); }

}  // namespace win32

namespace win32test {

void reset() {
  for (void (*resetPart)() : hooks()) resetPart();
}

}  // namespace win32test
