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

  // Native path of a place in the tree ("" is the root).
  std::string path(const std::string& relative = "") const;

  TempTree& folder(const std::string& relative);
  TempTree& file(const std::string& relative, uint64_t size);  // sparse beyond 64 KiB
  TempTree& link(const std::string& relative, const std::string& target);
  void remove(const std::string& relative);
  // The whole tree removed now, for a process that ends without running destructors;
  // folder() and file() make its root again.
  void removeAll();

 private:
  std::filesystem::path root_;
};

}  // namespace kzv
