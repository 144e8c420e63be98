// A folder tree made for one test and removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rbhost::testing {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // Native path of a place in the tree ("" is the root).
  std::string path(const std::string& relative = "") const;

  TempTree& folder(const std::string& relative);
  TempTree& file(const std::string& relative, uint64_t size);  // sparse beyond 64 KiB
  TempTree& link(const std::string& relative, const std::string& target);
  void remove(const std::string& relative);

 private:
  std::filesystem::path root_;
};

}  // namespace rbhost::testing
