// The globs of the shared MIME database (globs2 files: "weight:type:pattern[:flags]"), and
// those a file's name matches, found without trying each glob in turn: whole names and
// endings ("*.txt") are looked up, and only the other patterns are tried on the name.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace win32::shell {

struct Glob {
  int weight;
  std::string type;
  std::string pattern;
  bool caseSensitive;
};

class Globs {
 public:
  // Adds the globs of a globs2 file after those there are; a line whose weight cannot be read
  // is passed over.
  void read(const std::string& text);

  // The globs the name matches, in the order they were read.
  std::vector<const Glob*> matching(const std::string& name) const;

 private:
  void add(Glob glob);

  std::vector<Glob> globs_;
  // Places in globs_ by the whole name or the ending a glob needs, in ASCII lower case.
  std::unordered_map<std::string, std::vector<size_t>> names_, endings_;
  std::vector<size_t> others_;  // the patterns fnmatch tells
};

}  // namespace win32::shell
