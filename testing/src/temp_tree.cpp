#include <kzv/temp_tree.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace kzv {

namespace fs = std::filesystem;

namespace {

constexpr int kAttempts = 100;

// A folder of a new name, for its owner alone; creating it fails for a name taken.
fs::path NewFolder() {
  const fs::path base = fs::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 names(static_cast<uint64_t>(seed()) << 32 | seed());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const fs::path candidate = base / ("kzv-tree-" + std::to_string(names() % 1000000000000u));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
      return candidate;
    }
  }
  throw std::runtime_error("cannot make a temporary folder in " + base.string());
}

}  // namespace

TempTree::TempTree() : root_(NewFolder().string()) {}

TempTree::~TempTree() { removeAll(); }

std::string TempTree::path(const std::string& relative) const {
  return relative.empty() ? root_ : place(relative).string();
}

TempTree& TempTree::folder(const std::string& relative) {
  fs::create_directories(place(relative));
  return *this;
}

TempTree& TempTree::file(const std::string& relative, uint64_t size) {
  // Small files get real bytes; large ones are sparse.
  const std::string target = write(relative, std::string(size <= 65536 ? size : 0, 'x'));
  std::error_code error;
  fs::resize_file(target, size, error);
  if (error) throw std::runtime_error("cannot fill " + target);
  return *this;
}

std::string TempTree::write(const std::string& relative, const std::string& contents) {
  const fs::path target = place(relative);
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  out.close();
  if (!out.good()) throw std::runtime_error("cannot write " + target.string());
  return target.string();
}

TempTree& TempTree::link(const std::string& relative, const std::string& target) {
  fs::create_symlink(target, place(relative));
  return *this;
}

void TempTree::remove(const std::string& relative) { fs::remove_all(place(relative)); }

void TempTree::removeAll() {
  // Windows removes no read-only entry, and no system removes what a folder without write
  // permission holds. Links are left alone: their targets lie outside the tree.
  std::error_code ignored;
  for (fs::recursive_directory_iterator entry(root_, ignored), end; entry != end; entry.increment(ignored)) {
    if (entry->is_symlink(ignored)) continue;
    fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

}  // namespace kzv
