// Each part of the library registers how qttest::reset() returns it to its defaults.
#pragma once

namespace qtimpl {

class ResetHook {
 public:
  explicit ResetHook(void (*reset)());
};

}  // namespace qtimpl
