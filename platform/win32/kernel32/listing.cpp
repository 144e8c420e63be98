#include "kernel32/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "common/errors.h"
#include "common/paths.h"
#include "common/unique_fd.h"

namespace {

// Letters in upper case, ASCII only: NTFS orders and matches names by upper case, and the
// locale of the process must change neither. No branch on the letter, which the mix of cases
// in names would often mispredict.
char upperCase(char c) {
  const bool lower = static_cast<unsigned char>(c - 'a') < 26u;
  return static_cast<char>(c - (lower ? 'a' - 'A' : 0));
}

// Four bytes at a time: in each byte below 0x80, adding 0x1F carries into the top bit from
// 'a' up and adding 0x05 from past 'z' on, so the bytes between get 0x20 taken away, and no
// sum reaches into the next byte.
std::uint32_t foldedWord(std::uint32_t word) {
  const std::uint32_t low = word & 0x7F7F7F7Fu;
  const std::uint32_t fromA = low + 0x1F1F1F1Fu;
  const std::uint32_t pastZ = low + 0x05050505u;
  return word ^ ((fromA & ~pastZ & ~word & 0x80808080u) >> 2);
}

void foldCase(std::string& text) {
  for (char& c : text) c = upperCase(c);
}

// The character after the one at `text` (a UTF-8 sequence, or one stray byte).
const char* nextCharacter(const char* text) {
  ++text;
  while ((static_cast<unsigned char>(*text) & 0xC0) == 0x80) ++text;
  return text;
}

// '*' matches any run of characters, '?' any one character; both texts are case-folded.
bool matchesWildcards(const char* name, const char* pattern) {
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern == '?') {
      ++pattern;
      name = nextCharacter(name);
    } else if (*pattern != '\0' && *pattern == *name) {
      ++pattern;
      ++name;
    } else if (starPattern != nullptr) {
      pattern = starPattern;
      name = starName = nextCharacter(starName);
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// A search pattern prepared once for a listing. As on Windows, a pattern ending in ".*"
// also matches names without an extension, so "*.*" lists every entry, as "*" does.
class Pattern {
 public:
  explicit Pattern(const std::string& text) : everything_(text == "*" || text == "*.*"), folded_(text) {
    foldCase(folded_);
    if (folded_.size() >= 2 && folded_.compare(folded_.size() - 2, 2, ".*") == 0) {
      withoutDotStar_ = folded_.substr(0, folded_.size() - 2);
    }
  }

  // `name` as the program sees it. Not const: the name is folded into a buffer kept between calls.
  bool matches(std::string_view name) {
    if (everything_) return true;
    key_.assign(name);
    foldCase(key_);
    return matchesWildcards(key_.c_str(), folded_.c_str()) ||
           (withoutDotStar_ && matchesWildcards(key_.c_str(), withoutDotStar_->c_str()));
  }

 private:
  bool everything_;
  std::string folded_;
  std::optional<std::string> withoutDotStar_;
  std::string key_;
};

// Four bytes as one number in their order, the first the highest.
std::uint32_t inOrder(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Eight bytes of a name's key (its upper case) from `at` on, as one number in their order: a
// byte past the name's end counts as 0, below every byte a name holds.
std::uint64_t keyChunk(const char* name, std::size_t length, std::size_t at) {
  unsigned char bytes[sizeof(std::uint64_t)] = {};
  if (at + sizeof bytes <= length) {
    std::memcpy(bytes, name + at, sizeof bytes);
  } else if (at < length) {
    std::memcpy(bytes, name + at, length - at);
  }
  const std::uint32_t high = foldedWord(inOrder(bytes));
  const std::uint32_t low = foldedWord(inOrder(bytes + 4));
  return std::uint64_t{high} << 32 | low;
}

// The names a folder holds, as read: each native name and, where it differs, the name the
// program sees, one after another in one block of text that starts with "." and "..".
class FolderNames {
 public:
  // The entries of the open folder, "." and ".." left out. ERROR_SUCCESS or the error that stopped the reading.
  DWORD read(int folder) {
    // The entries come straight from the kernel, a block at a time: a directory stream would
    // stat the folder for its block size, a system call per folder that describing "." makes anyway.
    constexpr std::size_t kBlock = 32 * 1024;
    const std::unique_ptr<char[]> block(new char[kBlock]);
    for (;;) {
      const ssize_t filled = getdents64(folder, block.get(), kBlock);
      if (filled < 0) return win32::errorFromErrno(errno);
      if (filled == 0) return ERROR_SUCCESS;
      // Every record takes more bytes than its name.
      text_.reserve(text_.size() + static_cast<std::size_t>(filled));
      names_.reserve(names_.size() + static_cast<std::size_t>(filled) / kSmallestRecord);
      for (ssize_t at = 0; at < filled;) {
        const auto* entry = reinterpret_cast<const dirent64*>(block.get() + at);
        at += entry->d_reclen;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) add(entry->d_name);
      }
    }
  }

  // NTFS's order: by the keys, byte by byte unsigned; names alike in upper case by their bytes.
  void sort() { sortFrom(names_.begin(), names_.end(), 0); }

  // Visit(native, at, length) for ".", "..", then the names in their order: the native name to
  // look up ("" for the folder itself), and where the name the program sees is in the text.
  template <class Visit>
  void forEach(Visit&& visit) const {
    visit("", kDotAt, 1);
    visit("..", kDotDotAt, 2);
    for (const Name& name : names_) visit(text_.c_str() + name.native, name.shown, name.length);
  }

  std::size_t size() const { return names_.size(); }
  std::string_view text(std::size_t at, std::size_t length) const { return {text_.data() + at, length}; }
  std::string releaseText() { return std::move(text_); }

 private:
  struct Name {
    std::uint64_t chunk;  // of the key, where sorting has come to
    std::size_t native;   // where each starts in the text
    std::size_t shown;
    std::size_t length;  // of the shown name
  };

  using Names = std::vector<Name>::iterator;

  // Sorts names whose keys agree in their first `depth` bytes by the next eight, held in the
  // records; then each run of names agreeing in those as well by the eight after, and so on.
  // Names in a folder often share long starts, and this reads each name's bytes a few times
  // instead of at every comparison. Names whose keys agree whole sort by their own bytes.
  void sortFrom(Names first, Names last, std::size_t depth) {
    if (last - first < 2) return;
    for (Names name = first; name != last; ++name) {
      name->chunk = keyChunk(text_.data() + name->shown, name->length, depth);
    }
    std::sort(first, last, [](const Name& a, const Name& b) { return a.chunk < b.chunk; });
    for (Names run = first; run != last;) {
      const Names end = std::find_if(run + 1, last, [&](const Name& name) { return name.chunk != run->chunk; });
      // Keys agreeing in a chunk that holds the end of one of them, padding after it, agree
      // whole; one that fills the chunk may still be the start of others.
      if (run->length >= depth + sizeof run->chunk) {
        sortFrom(run, end, depth + sizeof run->chunk);
      } else if (end - run > 1) {
        std::sort(run, end, [this](const Name& a, const Name& b) {
          return text(a.shown, a.length) < text(b.shown, b.length);
        });
      }
      run = end;
    }
  }

  static constexpr std::size_t kDotAt = 0;
  static constexpr std::size_t kDotDotAt = 2;
  static constexpr std::size_t kSmallestRecord = 24;  // a dirent64 of a one-letter name

  void add(std::string_view native) {
    Name name{0, text_.size(), text_.size(), native.size()};
    text_.append(native.data(), native.size() + 1);
    if (!win32::shownAsItIs(native)) {
      const std::string shown = win32::windowsName(native);
      name.shown = text_.size();
      name.length = shown.size();
      text_.append(shown.c_str(), shown.size() + 1);
    }
    names_.push_back(name);
  }

  std::string text_{".\0..\0", 5};
  std::vector<Name> names_;
};

DWORD folderOpenError(int error, const std::string& folder) {
  struct stat status;
  if (error == ENOTDIR && stat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) return ERROR_DIRECTORY;
  if (error == ENOENT) return ERROR_PATH_NOT_FOUND;
  return win32::errorFromErrno(error);
}

// The longest start of `name` that fits in `room` bytes without cutting a UTF-8 sequence.
std::size_t wholeCharactersWithin(std::string_view name, std::size_t room) {
  if (name.size() <= room) return name.size();
  std::size_t length = room;
  while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  return length;
}

}  // namespace

namespace win32 {

void Listing::add(std::string_view name, const EntryInfo& info) {
  entries_.push_back({info, names_.size(), name.size()});
  names_.append(name);
}

void Listing::truncate(std::size_t count) {
  if (count < entries_.size()) entries_.resize(count);
}

void Listing::fill(std::size_t index, WIN32_FIND_DATAA& data) const {
  const Entry& entry = entries_[index];
  data.dwFileAttributes = entry.info.attributes;
  data.ftCreationTime = entry.info.creationTime;
  data.ftLastAccessTime = entry.info.lastAccessTime;
  data.ftLastWriteTime = entry.info.lastWriteTime;
  data.nFileSizeHigh = static_cast<DWORD>(entry.info.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(entry.info.size & 0xFFFFFFFFu);
  data.dwReserved0 = entry.info.reparseTag;
  data.dwReserved1 = 0;
  const std::string_view name(names_.data() + entry.nameAt, entry.nameLength);
  const std::size_t length = wholeCharactersWithin(name, sizeof data.cFileName - 1);
  std::memcpy(data.cFileName, name.data(), length);
  // The rest of the record is zero, as a record filled from nothing is; a size known only
  // now, so the C library's memset does it, not the slow string instruction a fixed one gets.
  char* const rest = data.cFileName + length;
  std::memset(rest, 0, static_cast<std::size_t>(reinterpret_cast<char*>(&data + 1) - rest));
}

DWORD listFolder(const std::string& folder, const std::string& pattern, Listing& listing) {
  const UniqueFd directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory) return folderOpenError(errno, folder);
  FolderNames names;
  if (const DWORD error = names.read(directory.get())) return error;
  names.sort();

  Pattern matching(pattern);
  std::vector<Listing::Entry> entries;
  entries.reserve(names.size() + 2);
  names.forEach([&](const char* native, std::size_t at, std::size_t length) {
    if (!matching.matches(names.text(at, length))) return;
    EntryInfo info;
    // An entry removed since the folder was read is left out.
    if (describeEntryAt(directory.get(), folder, native, info) == 0) entries.push_back({info, at, length});
  });
  if (entries.empty()) return ERROR_FILE_NOT_FOUND;
  listing = Listing(names.releaseText(), std::move(entries));
  return ERROR_SUCCESS;
}

}  // namespace win32
