// plugin-host: the substitute REALbasic host on the command line.
//   plugin-host describe PLUGIN...   what each plug-in registers
//   plugin-host run [OPTIONS] SCRIPT [ARGS...]   runs a script against the plug-ins
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "rbhost/host.h"
#include "rbhost/system.h"
#include "rbhost/test_controls.h"
#include "runner.h"

namespace {

int Usage() {
  std::cerr << "usage: plugin-host describe PLUGIN...\n"
               "       plugin-host run [--plugin PATH]... [--host-version V] [--virtual-clock MS] [--hosts-file PATH]\n"
               "                       SCRIPT [ARGS...]\n"
               "  --plugin PATH       load this plug-in (repeatable); without it, every *"
            << rbhost::kPluginFileExtension
            << " beside plugin-host\n"
               "  --host-version V    the REALbasic version the host reports (default 5.9)\n"
               "  --virtual-clock MS  for tests: the tick clock is virtual and moves MS milliseconds per reading\n"
               "  --hosts-file PATH   for tests: host look-ups read this hosts file in place of /etc/hosts\n";
  return 2;
}

// All deliverables are loaded before anything is printed, so a load that throws leaves the listing
// empty and ends in main's handler. Faults the host only noted come after the listing and turn the
// status to 1.
int DescribeCommand(int argc, char** argv) {
  if (argc < 1) return Usage();
  rbhost::Host host;
  for (int i = 0; i < argc; ++i) host.load(argv[i]);
  for (const auto& plugin : host.registry().plugins()) std::cout << rbhost::Describe(*plugin) << "\n";
  for (const std::string& fault : host.faults()) std::cerr << "plugin-host: " << fault << "\n";
  return host.faults().empty() ? 0 : 1;
}

// The plug-ins built beside this program, in name order.
std::vector<std::string> PluginsBesideExecutable() {
  std::vector<std::string> plugins;
  for (const auto& entry : std::filesystem::directory_iterator(rbhost::ProgramFolder())) {
    if (entry.path().extension() == rbhost::kPluginFileExtension) plugins.push_back(entry.path().string());
  }
  std::sort(plugins.begin(), plugins.end());
  return plugins;
}

// The whole text must be a number: "5.9" passes, while "5.9x" and an empty text are refused.
// `value` is written even then, 5.9 for "5.9x", so it means something only when the answer is
// true.
bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == 0;
}

int RunCommand(int argc, char** argv) {
  rbscript::RunOptions options;
  int i = 0;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string option = argv[i];
    if (option == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    double number = 0;
    if (option == "--plugin") {
      options.plugins.push_back(value);
    } else if (option == "--host-version" && ParseNumber(value, number)) {
      options.hostVersion = number;
    } else if (option == "--virtual-clock" && ParseNumber(value, number) && number >= 0) {
      rbhost::UseVirtualClock(static_cast<uint32_t>(number));
    } else if (option == "--hosts-file") {
      rbhost::UseHostsFile(value);
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  options.script = argv[i];
  options.args.assign(argv + i + 1, argv + argc);
  if (options.plugins.empty()) options.plugins = PluginsBesideExecutable();
  return rbscript::RunScript(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  rbhost::WriteStandardStreamsAsIs();
  if (argc < 2) return Usage();
  try {
    if (std::strcmp(argv[1], "describe") == 0) return DescribeCommand(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "run") == 0) return RunCommand(argc - 2, argv + 2);
  } catch (const std::exception& e) {
    std::cerr << "plugin-host: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
