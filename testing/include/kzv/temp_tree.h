// A folder tree made for one test (or one test process) under the system's temporary
// folder, and removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kzv {

class TempTree {
 public:
  TempTree();  // throws std::runtime_error when no folder can be made
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // Native path of the root, and of a place in the tree ("" is the root), joined with the
  // system's separator.
  const std::string& path() const { return root_; }
  std::string path(const std::string& relative) const;
  std::string operator/(const std::string& relative) const { return path(relative); }

  TempTree& folder(const std::string& relative);
  TempTree& file(const std::string& relative, uint64_t size);  // sparse beyond 64 KiB
  TempTree& link(const std::string& relative, const std::string& target);
  // A file holding `contents`, in the folders it names (made as needed); answers its path.
  std::string write(const std::string& relative, const std::string& contents = "");
  void remove(const std::string& relative);
  // The whole tree removed now, read-only entries included, for a process that ends
  // without running destructors; folder(), file() and write() make its root again.
  void removeAll();

 private:
  std::filesystem::path place(const std::string& relative) const { return std::filesystem::path(root_) / relative; }

  std::string root_;
};

}  // namespace kzv
