#include <kzv/temp_tree.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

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

TempTree::TempTree() : root_(NewFolder()) {}

TempTree::~TempTree() { removeAll(); }

std::string TempTree::path(const std::string& relative) const {
  return relative.empty() ? root_.string() : (root_ / relative).string();
}

TempTree& TempTree::folder(const std::string& relative) {
  fs::create_directories(root_ / relative);
  return *this;
}

TempTree& TempTree::file(const std::string& relative, uint64_t size) {
  const fs::path target = root_ / relative;
  fs::create_directories(target.parent_path());
  // Small files get real bytes; large ones are sparse.
  const std::vector<char> bytes(size <= 65536 ? size : 0, 'x');
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  std::error_code error;
  if (out.good()) fs::resize_file(target, size, error);
  if (!out.good() || error) throw std::runtime_error("cannot fill " + target.string());
  return *this;
}

TempTree& TempTree::link(const std::string& relative, const std::string& target) {
  fs::create_symlink(target, root_ / relative);
  return *this;
}

void TempTree::remove(const std::string& relative) { fs::remove_all(root_ / relative); }

void TempTree::removeAll() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

}  // namespace kzv
