// Each simulated part of the substitute registers how win32test::reset() returns it to its
// defaults.
#pragma once

namespace win32 {

class ResetHook {
 public:
  explicit ResetHook(void (*reset)());
};

}  // namespace win32
