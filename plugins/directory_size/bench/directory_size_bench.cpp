// Walks a generated tree of 100,000 files in 1,000 folders (--quick: 200 files in 20 folders, one run) three ways:
// through FolderItem.CalculateDirectorySizeKZV as a program calls it; with a plain C++ walk that does the plug-in's
// work (a stat of every entry, a look at where a link leads, and the DOS attributes of every entry not hidden by its
// name, read where the file system keeps user attributes); and with `du -sb`, end to end. Without --quick it walks a
// system folder (/usr/share) too. Prints times and ratios; fails only when the plug-in's counts differ from the
// plain walk's on the generated tree.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <best_seconds.h>
#include <kzv/temp_tree.h>
#include <plugin_test.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "walk_totals.h"

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestTime;

extern char** environ;

namespace {

// The plain walk: what a C++ program computing the same totals by the same rules does.
class PlainWalk {
 public:
  Totals walk(const std::string& folder) {
    totals_ = Totals{};
    walkFolder(AT_FDCWD, folder);
    return totals_;
  }

 private:
  void walkFolder(int parent, const std::string& name) {
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
      close(fd);
      return;
    }
    while (const dirent* entry = readdir(dir)) {
      const char* child = entry->d_name;
      if (std::strcmp(child, ".") == 0 || std::strcmp(child, "..") == 0) continue;
      struct stat status;
      if (fstatat(fd, child, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
      const bool link = S_ISLNK(status.st_mode);
      struct stat target;
      const bool folder =
          link ? fstatat(fd, child, &target, 0) == 0 && S_ISDIR(target.st_mode) : S_ISDIR(status.st_mode);
      if (child[0] == '.' || hiddenByAttributes(fd, child, status.st_dev)) ++totals_.hidden;
      if (folder) {
        ++totals_.folders;
        if (!link) walkFolder(fd, child);
      } else {
        ++totals_.files;
        if (S_ISREG(status.st_mode)) totals_.bytes += static_cast<double>(status.st_size);
      }
    }
    closedir(dir);
  }

  // The hidden bit of Samba's "user.DOSATTRIB" ("0x" and hexadecimal bits), read relative to the folder with
  // getxattrat (Linux 6.13 and later; older kernels answer ENOSYS and the plain walk reads none).
  bool hiddenByAttributes(int folder, const char* name, dev_t device) {
    constexpr long kGetXattrAt = 464;
    constexpr unsigned long kHiddenBit = 0x2;  // FILE_ATTRIBUTE_HIDDEN
    if (devicesWithoutAttributes_.count(device) != 0) return false;
    char value[32];
    struct {
      uint64_t value;
      uint32_t size;
      uint32_t flags;
    } args = {reinterpret_cast<uintptr_t>(value), sizeof value - 1, 0};
    const long length = syscall(kGetXattrAt, folder, name, AT_SYMLINK_NOFOLLOW, "user.DOSATTRIB", &args, sizeof args);
    if (length < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) devicesWithoutAttributes_.insert(device);
    if (length < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return false;
    value[length] = '\0';
    return (std::strtoul(value + 2, nullptr, 16) & kHiddenBit) != 0;
  }

  Totals totals_;
  std::set<dev_t> devicesWithoutAttributes_;
};

// `du -sb folder`, its output thrown away; false when it could not be run to a clean end.
bool RunDu(const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char du[] = "du";
  char options[] = "-sb";
  std::string path = folder;
  char* arguments[] = {du, options, path.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "du", &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Comparison {
  Totals plugin;
  Totals plain;
};

// The three walks of one folder, run in turn so that each sees the same caches; prints the times and ratios.
Comparison Compare(rbhost::Host& host, const BenchmarkScale& scale, const std::string& label,
                   const std::string& folder) {
  Comparison result;
  PlainWalk plainWalk;
  BestTime plugin, plain, du;
  bool duRan = true;
  for (int run = 0; run < scale.runs; ++run) {
    plugin.measure([&] {
      rbhost::Value sizer = host.call(host.folderItem(folder), "CalculateDirectorySizeKZV", {true, 10});
      if (sizer.isNil()) return;
      result.plugin.files = host.get(sizer, "FilesCount").integer();
      result.plugin.folders = host.get(sizer, "FolderCount").integer();
      result.plugin.hidden = host.get(sizer, "HiddenItemCount").integer();
      result.plugin.bytes = host.get(sizer, "LogicalTotalSize").number();
    });
    plain.measure([&] { result.plain = plainWalk.walk(folder); });
    du.measure([&] { duRan = RunDu(folder) && duRan; });
  }
  std::printf("%s: %lld files, %lld folders (plain walk: %lld, %lld)\n", label.c_str(),
              static_cast<long long>(result.plugin.files), static_cast<long long>(result.plugin.folders),
              static_cast<long long>(result.plain.files), static_cast<long long>(result.plain.folders));
  std::printf("  plug-in walk %.3f s, plain walk %.3f s, ratio %.2f\n", plugin.seconds(), plain.seconds(),
              plugin.seconds() / plain.seconds());
  if (duRan) {
    std::printf("  plug-in walk %.3f s, du -sb %.3f s, ratio %.2f\n", plugin.seconds(), du.seconds(),
                plugin.seconds() / du.seconds());
  } else {
    std::printf("  du -sb could not be run\n");
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 5);
  const int folders = scale.pick(1000, 20);
  constexpr int kFilesPerFolder = 10;
  kzv::TempTree tree;
  for (int f = 0; f < folders; ++f) {
    const std::string folder = "f" + std::to_string(f / 100) + "/g" + std::to_string(f);
    for (int i = 0; i < kFilesPerFolder * scale.pick(10, 1); ++i) {
      tree.file(folder + "/" + (i % 50 == 0 ? "." : "") + "file " + std::to_string(i) + ".txt", i % 7);
    }
  }

  rbhost::Host host;
  host.load(rbhost::testing::PluginPath("KZVDirectorySizePlugin"));
  const Comparison generated = Compare(host, scale, "generated tree", tree.path());
  if (!scale.quick) Compare(host, scale, "/usr/share", "/usr/share");

  const bool same = generated.plugin == generated.plain;
  if (!same) std::printf("the plug-in's counts differ from the plain walk's on the generated tree\n");
  return same ? 0 : 1;
}
