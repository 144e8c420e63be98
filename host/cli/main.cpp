// plugin-host: the substitute REALbasic host on the command line.
//   plugin-host describe PLUGIN...   what each deliverable registers
#include <cstring>
#include <iostream>

#include "rbhost/host.h"

namespace {

int Usage() {
  std::cerr << "usage: plugin-host describe PLUGIN...\n";
  return 2;
}

int DescribeCommand(int argc, char** argv) {
  if (argc < 1) return Usage();
  rbhost::Host host;
  for (int i = 0; i < argc; ++i) host.load(argv[i]);
  for (const auto& plugin : host.registry().plugins()) std::cout << rbhost::Describe(*plugin) << "\n";
  for (const std::string& fault : host.faults()) std::cerr << "plugin-host: " << fault << "\n";
  return host.faults().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  try {
    if (std::strcmp(argv[1], "describe") == 0) return DescribeCommand(argc - 2, argv + 2);
  } catch (const std::exception& e) {
    std::cerr << "plugin-host: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
