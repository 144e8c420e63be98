// Walks a generated tree of 100,000 files in 1,000 folders through
// FolderItem.CalculateDirectorySizeKZV and with a plain walk that stats every entry, and
// prints how much longer the plug-in takes.
#include <dirent.h>
#include <sys/stat.h>

#include <best_seconds.h>
#include <plugin_test.h>
#include <temp_tree.h>

#include <cstdio>
#include <string>

using rbhost::testing::BestSeconds;

namespace {

struct Totals {
  int64_t files = 0;
  int64_t folders = 0;
  double bytes = 0;
};

// Adds to the caller's totals, so one Totals serves the whole recursion. A folder that cannot be
// opened is passed over without an error, and the starting folder itself is not counted. One
// directory handle stays open per level while the levels below are walked.
void PlainWalk(const std::string& folder, Totals& totals) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // Without this skip the walk would enter the same folder and its parent again and again.
    if (name == "." || name == "..") continue;
    std::string path = folder + "/" + name;
    struct stat info;
    // lstat does not follow links, so a link to a folder counts as a file and is not entered.
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      ++totals.folders;
      PlainWalk(path, totals);
    } else {
      ++totals.files;
      totals.bytes += static_cast<double>(info.st_size);
    }
  }
  closedir(dir);
}

}  // namespace

int main() {
  constexpr int kFolders = 1000;
  constexpr int kFilesPerFolder = 100;
  rbhost::testing::TempTree tree;
  for (int f = 0; f < kFolders; ++f) {
    // Spreads the folders over ten parents: folder 250 becomes f2/g250.
    std::string folder = "f" + std::to_string(f / 100) + "/g" + std::to_string(f);
    for (int i = 0; i < kFilesPerFolder; ++i) tree.file(folder + "/" + std::to_string(i), i % 7);
  }

  rbhost::Host host;
  host.load(rbhost::testing::PluginPath("KZVDirectorySizePlugin"));
  int32_t pluginFiles = 0;
  double pluginSeconds = BestSeconds(5, [&] {
    rbhost::Value result = host.call(host.folderItem(tree.path()), "CalculateDirectorySizeKZV", {true, 10});
    pluginFiles = host.get(result, "FilesCount").integer();
  });
  Totals plain;
  double plainSeconds = BestSeconds(5, [&] {
    // Cleared in each run, or the counts would add up over the repeated runs.
    plain = Totals{};
    PlainWalk(tree.path(), plain);
  });

  std::printf("files: plug-in %d, plain %lld\n", pluginFiles, static_cast<long long>(plain.files));
  std::printf("plug-in walk %.3f s, plain walk %.3f s, ratio %.2f (target at most 1.3)\n", pluginSeconds,
              plainSeconds, pluginSeconds / plainSeconds);
  // The exit status depends on the file counts agreeing; the time ratio is printed but does not
  // affect it.
  return pluginFiles == plain.files ? 0 : 1;
}
