// What stops a script: a mistake in it, found while reading or running it, and the
// script's own request to end.
#pragma once

#include <stdexcept>
#include <string>

namespace rbscript {

// A mistake in the script. Line 0 means "the line of the statement being run", filled in
// by the statement that catches it.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& message, int line = 0) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Quit(code): the script ends here with that exit code.
struct ScriptQuit {
  int code;
};

}  // namespace rbscript
