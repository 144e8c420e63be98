#include "shell32/mime_types.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "common/process_wide.h"
#include "shell32/data_files.h"
#include "shell32/data_watch.h"
#include "shell32/globs.h"

namespace win32::shell {

namespace {

// How much of a file the content rules see.
constexpr size_t kSniffedBytes = 4096;
// Database files larger than this are no database (the system's are some hundred KiB).
constexpr size_t kLargestDatabaseFile = 64 << 20;

// One rule of a magic section: a value to find at an offset (within a range).
struct MagicRule {
  uint32_t offset = 0;
  uint32_t range = 1;
  std::string value;
  std::string mask;  // empty: every bit counts
  size_t end = 0;    // the place in the section's rules past those nested in this one

  bool found(const std::string& data) const {
    if (range == 0 || value.size() > data.size() || offset > data.size() - value.size()) return false;
    if (value.empty()) return true;
    // The last place the value may start: the end of the range, or where the value would end with the data.
    const size_t last =
        static_cast<size_t>(std::min<uint64_t>(uint64_t{offset} + range - 1, data.size() - value.size()));
    const char* bytes = data.data();
    if (mask.empty()) {
      // Each place the value's first byte is, in turn.
      for (size_t start = offset; start <= last; ++start) {
        const void* first = std::memchr(bytes + start, value[0], last - start + 1);
        if (first == nullptr) return false;
        start = static_cast<size_t>(static_cast<const char*>(first) - bytes);
        if (std::memcmp(bytes + start, value.data(), value.size()) == 0) return true;
      }
      return false;
    }
    for (size_t start = offset; start <= last; ++start) {
      bool same = true;
      for (size_t i = 0; i < value.size() && same; ++i) {
        const unsigned char m = static_cast<unsigned char>(mask[i]);
        same = (static_cast<unsigned char>(bytes[start + i]) & m) == (static_cast<unsigned char>(value[i]) & m);
      }
      if (same) return true;
    }
    return false;
  }
};

// The rules of a section in the file's order, each followed by those nested in it. A rule matches when its
// value is found and, when rules are nested in it, one of those matches; the section matches when one of its
// outermost rules does.
struct MagicSection {
  int priority;
  std::string type;
  std::vector<MagicRule> rules;

  // Walks the rules in order, into those nested in a rule whose value is found and past those of one whose value
  // is not: reaching a found rule with none nested in it, every rule it is nested in was found too.
  bool matches(const std::string& data) const {
    for (size_t at = 0; at < rules.size();) {
      const MagicRule& rule = rules[at];
      if (!rule.found(data)) {
        at = rule.end;
      } else if (rule.end == at + 1) {
        return true;
      } else {
        ++at;
      }
    }
    return false;
  }
};

struct Database {
  Globs globs;
  std::vector<MagicSection> magic;  // highest priority first
  std::map<std::string, std::string> icons;
  std::map<std::string, std::string> genericIcons;
};

// A database file, watched from now on; empty when the folder has none.
std::string readDatabaseFile(const std::string& path) {
  watchData(path);
  return wholeFile(path, kLargestDatabaseFile).value_or("");
}

// A value of words of `wordSize` bytes, stored big-endian, in this machine's order: the
// rule matches words as the machine writes them.
void toHostOrder(std::string& value, size_t wordSize) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  for (size_t word = 0; word + wordSize <= value.size(); word += wordSize) {
    std::reverse(value.begin() + static_cast<std::ptrdiff_t>(word),
                 value.begin() + static_cast<std::ptrdiff_t>(word + wordSize));
  }
#endif
}

// The number after the character `sign` at `at`, when the sign is there (`number` is left as it is without it);
// false when the sign is there but no number that fits 32 bits follows it.
bool readOptionalNumber(const std::string& text, size_t& at, char sign, uint32_t& number) {
  if (at >= text.size() || text[at] != sign) return true;
  const std::optional<uint32_t> read = readDecimal(text, ++at);
  if (read) number = *read;
  return read.has_value();
}

// A rule's line of the magic file: "[indent]>offset=LLvalue[&mask][~size][+range]\n", LL the value's length,
// big-endian. A number that cannot be read, or a line that goes on where it should end (with what a later version
// of the format may add), makes it a line to pass over.
struct RuleLine {
  uint32_t indent = 0;  // UINT32_MAX when it cannot be read
  MagicRule rule;
  bool readable = true;
};

// The rule line at `at`, `at` moved past it; nothing when the file breaks off or cannot be read on.
std::optional<RuleLine> readRuleLine(const std::string& text, size_t& at) {
  RuleLine line;
  if (text[at] != '>') {
    const std::optional<uint32_t> indent = readDecimal(text, at);
    line.readable = indent.has_value();
    line.indent = indent.value_or(UINT32_MAX);
  }
  if (at >= text.size() || text[at++] != '>') return std::nullopt;
  MagicRule& rule = line.rule;
  const std::optional<uint32_t> offset = readDecimal(text, at);
  line.readable = line.readable && offset.has_value();
  rule.offset = offset.value_or(0);
  if (text.size() - at < 3 || text[at] != '=') return std::nullopt;
  const size_t length = (static_cast<unsigned char>(text[at + 1]) << 8) | static_cast<unsigned char>(text[at + 2]);
  at += 3;
  if (length > text.size() - at) return std::nullopt;
  rule.value = text.substr(at, length);
  at += length;
  if (at < text.size() && text[at] == '&') {
    if (length > text.size() - at - 1) return std::nullopt;
    rule.mask = text.substr(at + 1, length);
    at += 1 + length;
  }
  uint32_t wordSize = 1;
  line.readable = readOptionalNumber(text, at, '~', wordSize) && line.readable;
  line.readable = line.readable && wordSize != 0 && rule.value.size() % wordSize == 0;
  line.readable = readOptionalNumber(text, at, '+', rule.range) && line.readable;
  if (at >= text.size()) return std::nullopt;
  if (text[at] != '\n') {
    line.readable = false;
    at = text.find('\n', at);
    if (at == std::string::npos) return std::nullopt;
  }
  ++at;
  if (line.readable) {
    toHostOrder(rule.value, wordSize);
    toHostOrder(rule.mask, wordSize);
  }
  return line;
}

// The binary magic file: "MIME-Magic\0\n", then sections "[priority:type]\n" of rule lines. A
// rule line to pass over goes with the rules nested in it; a section whose priority cannot be
// read is passed over whole. A file that breaks off is read up to there.
void readMagic(const std::string& text, std::vector<MagicSection>& sections) {
  static const std::string kHeader("MIME-Magic\0\n", 12);
  if (text.compare(0, kHeader.size(), kHeader) != 0) return;
  size_t at = kHeader.size();
  MagicSection* section = nullptr;
  MagicSection passedOver;  // where the rules of a section that cannot be read go
  // The rules the next one may be nested in, the outermost first.
  std::vector<size_t> open;
  // Ends the rules open from `depth` on: those that come next are not nested in them.
  const auto closeTo = [&](size_t depth) {
    for (; open.size() > depth; open.pop_back()) section->rules[open.back()].end = section->rules.size();
  };
  // While a rule is passed over: how deep it is (-1 while none is); the rules nested in it go with it.
  int64_t passedDepth = -1;
  while (at < text.size()) {
    if (text[at] == '[') {
      if (section != nullptr) closeTo(0);
      const size_t colon = text.find(':', at), close = text.find("]\n", at);
      if (colon == std::string::npos || close == std::string::npos || colon > close) return;
      const std::optional<uint32_t> priority = decimalText(std::string_view(text).substr(at + 1, colon - at - 1));
      if (priority && *priority <= INT_MAX) {
        sections.push_back({static_cast<int>(*priority), text.substr(colon + 1, close - colon - 1), {}});
        section = &sections.back();
      } else {
        passedOver.rules.clear();
        section = &passedOver;
      }
      passedDepth = -1;
      at = close + 2;
      continue;
    }
    if (section == nullptr) return;
    std::optional<RuleLine> line = readRuleLine(text, at);
    if (!line) break;
    if (passedDepth >= 0 && line->indent > passedDepth) continue;
    // Each level of indent nests the rule in the last rule one level up, as deep as there are rules.
    const size_t depth = std::min<size_t>(line->indent, open.size());
    closeTo(depth);
    passedDepth = line->readable ? -1 : static_cast<int64_t>(depth);
    if (!line->readable) continue;
    open.push_back(section->rules.size());
    section->rules.push_back(std::move(line->rule));
  }
  if (section != nullptr) closeTo(0);
}

void readPairs(const std::string& text, std::map<std::string, std::string>& pairs) {
  for (const std::string& line : splitText(text, '\n')) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos && line[0] != '#') pairs.emplace(line.substr(0, colon), line.substr(colon + 1));
  }
}

// The databases of the folders, the first folder's entries first. Kept while the folders
// are the same ones and none of their files changed.
std::shared_ptr<const Database> database() {
  struct Cache {
    std::mutex mutex;
    std::vector<std::string> folders;
    uint64_t generation = 0;
    std::shared_ptr<const Database> database;
  };
  Cache& cache = processWide<Cache>();
  std::lock_guard lock(cache.mutex);
  const std::vector<std::string> folders = dataFolders();
  const uint64_t generation = dataGeneration();
  if (!cache.database || cache.folders != folders || cache.generation != generation) {
    auto made = std::make_shared<Database>();
    for (const std::string& folder : folders) {
      made->globs.read(readDatabaseFile(folder + "/mime/globs2"));
      readMagic(readDatabaseFile(folder + "/mime/magic"), made->magic);
      readPairs(readDatabaseFile(folder + "/mime/icons"), made->icons);
      readPairs(readDatabaseFile(folder + "/mime/generic-icons"), made->genericIcons);
    }
    std::stable_sort(made->magic.begin(), made->magic.end(),
                     [](const MagicSection& a, const MagicSection& b) { return a.priority > b.priority; });
    cache.folders = folders;
    cache.generation = generation;
    cache.database = std::move(made);
  }
  return cache.database;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The types whose globs match the name best: the highest weight, then the longest pattern.
std::vector<std::string> typesByName(const Database& db, const std::string& name) {
  std::vector<std::string> types;
  int bestWeight = -1;
  size_t bestLength = 0;
  for (const Glob* glob : db.globs.matching(name)) {
    if (glob->weight > bestWeight || (glob->weight == bestWeight && glob->pattern.size() > bestLength)) {
      types.clear();
      bestWeight = glob->weight;
      bestLength = glob->pattern.size();
    }
    if (glob->weight == bestWeight && glob->pattern.size() == bestLength &&
        std::find(types.begin(), types.end(), glob->type) == types.end()) {
      types.push_back(glob->type);
    }
  }
  return types;
}

// The type of the highest-priority section that matches the bytes; with `among`, only
// those types count.
std::optional<std::string> typeByContent(const Database& db, const std::string& data,
                                         const std::vector<std::string>& among) {
  for (const MagicSection& section : db.magic) {
    if (!among.empty() && std::find(among.begin(), among.end(), section.type) == among.end()) continue;
    if (section.matches(data)) return section.type;
  }
  return std::nullopt;
}

// No NUL and no control characters other than white space: text.
bool looksLikeText(const std::string& data) {
  for (unsigned char c : data) {
    // Escape (0x1B) is let through too, and so are bytes from 0x80 up, which UTF-8 text needs.
    // Empty data passes as text.
    if (c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1B)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> dataFolders() {
  std::vector<std::string> folders;
  std::string home = environment("XDG_DATA_HOME");
  if (home.empty() && !environment("HOME").empty()) home = environment("HOME") + "/.local/share";
  if (!home.empty()) folders.push_back(home);
  std::string dirs = environment("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  for (std::string& part : splitText(dirs, ':')) folders.push_back(std::move(part));
  return folders;
}

std::string mimeTypeOfFile(const std::string& path) {
  const std::shared_ptr<const Database> held = database();
  const Database& db = *held;
  const size_t slash = path.find_last_of('/');
  const std::vector<std::string> byName = typesByName(db, slash == std::string::npos ? path : path.substr(slash + 1));
  if (byName.size() == 1) return byName.front();
  const std::string data = fileStart(path, kSniffedBytes);
  if (std::optional<std::string> byContent = typeByContent(db, data, byName)) return *byContent;
  if (!byName.empty()) return byName.front();
  if (std::optional<std::string> byContent = typeByContent(db, data, {})) return *byContent;
  return looksLikeText(data) ? "text/plain" : "application/octet-stream";
}

std::vector<std::string> iconNamesOfType(const std::string& mimeType) {
  const std::shared_ptr<const Database> held = database();
  const Database& db = *held;
  std::vector<std::string> names;
  if (auto icon = db.icons.find(mimeType); icon != db.icons.end()) names.push_back(icon->second);
  std::string own = mimeType;
  // "text/x-csrc" becomes "text-x-csrc" here, and its last fallback below is "text-x-generic".
  // These two names are added even for a type the tables do not know.
  std::replace(own.begin(), own.end(), '/', '-');
  names.push_back(own);
  if (auto generic = db.genericIcons.find(mimeType); generic != db.genericIcons.end()) names.push_back(generic->second);
  names.push_back(mimeType.substr(0, mimeType.find('/')) + "-x-generic");
  return names;
}

}  // namespace win32::shell
