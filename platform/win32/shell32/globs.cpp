#include "shell32/globs.h"

#include <fnmatch.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "shell32/data_files.h"

namespace win32::shell {

namespace {

constexpr const char* kWildcards = "*?[\\";

// ASCII letters in lower case, as fnmatch folds them in the C locale.
std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void Globs::read(const std::string& text) {
  for (const std::string& line : splitText(text, '\n')) {
    if (line[0] == '#') continue;
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const size_t third = line.find(':', second + 1);
    // A weight that cannot be read passes the glob over.
    const std::optional<uint32_t> weight = decimalText(std::string_view(line).substr(0, first));
    if (!weight || *weight > INT_MAX) continue;
    Glob glob{static_cast<int>(*weight), line.substr(first + 1, second - first - 1),
              line.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1), false};
    glob.caseSensitive = third != std::string::npos && line.find("cs", third) != std::string::npos;
    add(std::move(glob));
  }
}

void Globs::add(Glob glob) {
  const std::string& pattern = glob.pattern;
  const size_t place = globs_.size();
  if (pattern.find_first_of(kWildcards) == std::string::npos) {
    names_[lowerCase(pattern)].push_back(place);
  } else if (pattern[0] == '*' && pattern.find_first_of(kWildcards, 1) == std::string::npos) {
    endings_[lowerCase(pattern.substr(1))].push_back(place);
  } else {
    others_.push_back(place);
  }
  globs_.push_back(std::move(glob));
}

std::vector<const Glob*> Globs::matching(const std::string& name) const {
  std::vector<size_t> found;
  const std::string lower = lowerCase(name);
  // Globs whose case counts match the name's own letters at `start` on.
  const auto take = [&](const std::vector<size_t>& places, size_t start, size_t skipped) {
    for (size_t place : places) {
      const Glob& glob = globs_[place];
      if (!glob.caseSensitive || name.compare(start, std::string::npos, glob.pattern, skipped) == 0)
        found.push_back(place);
    }
  };
  if (const auto whole = names_.find(lower); whole != names_.end()) take(whole->second, 0, 0);
  std::string ending;
  for (size_t start = 0; start <= lower.size(); ++start) {
    ending.assign(lower, start, std::string::npos);
    if (const auto ends = endings_.find(ending); ends != endings_.end()) take(ends->second, start, 1);
  }
  for (size_t place : others_) {
    const Glob& glob = globs_[place];
    if (fnmatch(glob.pattern.c_str(), name.c_str(), glob.caseSensitive ? 0 : FNM_CASEFOLD) == 0)
      found.push_back(place);
  }
  std::sort(found.begin(), found.end());
  std::vector<const Glob*> globs;
  for (size_t place : found) globs.push_back(&globs_[place]);
  return globs;
}

}  // namespace win32::shell
