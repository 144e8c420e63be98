// The directory-size walk on Windows (under Wine in the Windows build): a generated tree of 100,000 files in 1,000
// folders (--quick: 200 files in 20 folders, one run) walked through FolderItem.CalculateDirectorySizeKZV as a program
// calls it, and with a plain FindFirstFileA walk in this program that does the plug-in's work: every entry listed,
// folders entered unless they are reparse points, hidden entries by their attribute, file lengths from the listing.
// Prints times and the ratio; fails only when the two walks' counts differ.
#include <windows.h>

#include <best_seconds.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "rbhost/host.h"
#include "rbhost/system.h"
#include "walk_totals.h"

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestTime;

namespace {

// The plain walk: what a C++ program computing the same totals by the same rules does.
class PlainWalk {
 public:
  Totals walk(const std::string& folder) {
    totals_ = Totals{};
    walkFolder(folder);
    return totals_;
  }

 private:
  void walkFolder(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      if (std::strcmp(entry.cFileName, ".") == 0 || std::strcmp(entry.cFileName, "..") == 0) continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ++totals_.hidden;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ++totals_.folders;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) walkFolder(folder + "\\" + entry.cFileName);
      } else {
        ++totals_.files;
        totals_.bytes += static_cast<double>((static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow);
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }

  Totals totals_;
};

// The tree, removed at the end: `folders` folders of `files` files each, one in fifty of them hidden.
class Tree {
 public:
  Tree(int folders, int files) : root_(rbhost::MakePrivateFolder("kzv-walk-")) {
    for (int f = 0; f < folders; ++f) {
      const std::filesystem::path folder =
          std::filesystem::path(root_) / ("f" + std::to_string(f / 100)) / ("g" + std::to_string(f));
      std::filesystem::create_directories(folder);
      for (int i = 0; i < files; ++i) {
        const std::filesystem::path file = folder / ("file " + std::to_string(i) + ".txt");
        std::ofstream(file, std::ios::binary) << std::string(i % 7, 'x');
        if (i % 50 == 0) SetFileAttributesA(file.string().c_str(), FILE_ATTRIBUTE_HIDDEN);
      }
    }
  }
  ~Tree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  const std::string& path() const { return root_; }

 private:
  std::string root_;
};

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 5);
  const char* folder = std::getenv("KZV_PLUGIN_DIR");
  if (folder == nullptr) {
    std::printf("KZV_PLUGIN_DIR names no folder of plug-ins\n");
    return 1;
  }
  const Tree tree(scale.pick(1000, 20), scale.pick(100, 10));

  rbhost::Host host;
  host.load(std::string(folder) + "/KZVDirectorySizePlugin" + rbhost::kPluginFileExtension);
  Totals plugin, plain;
  PlainWalk plainWalk;
  BestTime pluginTime, plainTime;
  for (int run = 0; run < scale.runs; ++run) {
    pluginTime.measure([&] {
      rbhost::Value sizer = host.call(host.folderItem(tree.path()), "CalculateDirectorySizeKZV", {true, 10});
      if (sizer.isNil()) return;
      plugin.files = host.get(sizer, "FilesCount").integer();
      plugin.folders = host.get(sizer, "FolderCount").integer();
      plugin.hidden = host.get(sizer, "HiddenItemCount").integer();
      plugin.bytes = host.get(sizer, "LogicalTotalSize").number();
    });
    plainTime.measure([&] { plain = plainWalk.walk(tree.path()); });
  }
  std::printf("generated tree: %lld files, %lld folders (plain walk: %lld, %lld)\n",
              static_cast<long long>(plugin.files), static_cast<long long>(plugin.folders),
              static_cast<long long>(plain.files), static_cast<long long>(plain.folders));
  std::printf("  plug-in walk %.3f s, plain FindFirstFileA walk %.3f s, ratio %.2f\n", pluginTime.seconds(),
              plainTime.seconds(), pluginTime.seconds() / plainTime.seconds());
  if (!(plugin == plain)) std::printf("the plug-in's counts differ from the plain walk's\n");
  return plugin == plain ? 0 : 1;
}
