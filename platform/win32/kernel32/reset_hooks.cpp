/*
 * Collects reset functions and runs them in the order they were registered.
 */
#include "kernel32/reset_hooks.h"

#include <vector>

#include <win32_test_control.h>

namespace {

// Built on first use, because static ResetHook objects in other files may register before this
// file's statics exist.
std::vector<void (*)()>& hooks() {
  static auto& instance = *new std::vector<void (*)()>;  // never destroyed
  return instance;
}

}  // namespace

namespace win32 {

ResetHook::ResetHook(void (*reset)()) { hooks().push_back(reset); }

}  // namespace win32

namespace win32test {

void reset() {
  for (void (*resetPart)() : hooks()) resetPart();
}

}  // namespace win32test
