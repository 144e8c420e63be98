#pragma once

#include <stdexcept>
#include <string>

namespace rbhost {

// A program's mistake reported by the host: an unknown name, a wrong argument, a failed
// load. Never thrown through plug-in code.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rbhost
