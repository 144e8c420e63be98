/*
 * Makes a uniquely named folder under the system's temporary directory and fills it on request.
 * The constructor creates the root, the other calls take paths relative to it, and the destructor
 * removes what is left. The calls that add something return the tree, so they can be chained.
 */
#include "temp_tree.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace rbhost::testing {

TempTree::TempTree() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kzv-tree-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer, which then holds the real
  // path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
}

TempTree::~TempTree() {
  // With an error_code a failed removal is reported there instead of thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TempTree::path(const std::string& relative) const {
  return relative.empty() ? root_.string() : (root_ / relative).string();
}

TempTree& TempTree::folder(const std::string& relative) {
  std::filesystem::create_directories(root_ / relative);
  return *this;
}

TempTree& TempTree::file(const std::string& relative, uint64_t size) {
  std::filesystem::path target = root_ / relative;
  std::filesystem::create_directories(target.parent_path());
  int fd = ::open(target.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + target.string());
  // Small files get real bytes; large ones are sparse.
  const uint64_t written = size <= 65536 ? size : 0;
  std::vector<char> bytes(written, 'x');
  // ftruncate sets the final length: 65536 bytes are already written in full, while for 65537
  // nothing is written and the whole file is a hole.
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot fill " + target.string());
  return *this;
}

// Unlike file, this does not create the parent folder; the target is stored as given and need not
// exist.
TempTree& TempTree::link(const std::string& relative, const std::string& target) {
  std::filesystem::create_symlink(target, root_ / relative);
  return *this;
}

void TempTree::remove(const std::string& relative) { std::filesystem::remove_all(root_ / relative); }

}  // namespace rbhost::testing
