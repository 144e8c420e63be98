// Prints a folder's totals the way a REALbasic program gets them:
//   Dim d As DirectorySizeKZV = GetFolderItem(path).CalculateDirectorySizeKZV(True, 10)
#include <cstdio>
#include <exception>

#include <plugin_test.h>

// Exits with 2 for a wrong argument count, 1 when the folder cannot be walked or an exception
// arrives, and 0 once the totals are printed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: directory-size-demo FOLDER\n");
    return 2;
  }
  // Covers start-up and loading too, so a plug-in that fails to load by throwing ends in the
  // message below.
  try {
    rbhost::Host host;
    host.load(rbhost::testing::PluginPath("KZVDirectorySizePlugin"));
    rbhost::Value sizes = host.call(host.folderItem(argv[1]), "CalculateDirectorySizeKZV", {true, 10});
    if (sizes.isNil()) {
      std::fprintf(stderr, "%s: cannot be walked\n", argv[1]);
      return 1;
    }
    for (const char* name : {"VisibleFilesCount", "HiddenFilesCount", "VisibleFolderCount", "HiddenFolderCount"}) {
      std::printf("%-28s %d\n", name, host.get(sizes, name).integer());
    }
    // Byte totals are read as floating-point numbers, since a 32-bit integer would end at
    // 2147483647 bytes; %.0f prints them without decimals.
    for (const char* name : {"VisibleLogicalDataForkSize", "HiddenLogicalDataForkSize", "LogicalTotalSize"}) {
      std::printf("%-28s %.0f bytes\n", name, host.get(sizes, name).number());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "directory-size-demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
