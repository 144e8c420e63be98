// plugin-host run: reads a script, loads the plug-ins into a fresh host, runs the
// script, and reports its mistakes ("SCRIPT:LINE: message") and what it left alive.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rbscript {

struct RunOptions {
  std::string script;
  std::vector<std::string> args;     // after the script's path
  std::vector<std::string> plugins;  // plug-ins to load, in order
  double hostVersion = 5.9;
};

// The exit code: 0, the script's Quit code, or 1 for a mistake, a leak or a host fault.
int RunScript(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rbscript
