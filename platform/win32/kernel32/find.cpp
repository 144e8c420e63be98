// FindFirstFileA / FindNextFileA / FindClose over the Linux file system. A search reads its
// whole listing when it starts, so it finishes even when the folder changes meanwhile.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <win32_seam/system.h>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/handles.h"
#include "common/paths.h"
#include "common/shared_state.h"
#include "kernel32/attributes.h"

namespace {

using win32::EntryInfo;

struct ListingControl {
  std::string lastPattern;
};

const win32::SharedState<ListingControl> listingControl;

void recordPattern(LPCSTR pattern) {
  listingControl.lock()->lastPattern = pattern;
}

// The folder a search lists or looks in, as failure points name it.
std::string searchedFolder(LPCSTR pattern) {
  return *pattern == 0 ? std::string() : win32::comparableFolder(win32::splitWindowsPath(pattern).folder);
}

class Search : public win32::HandleObject {
 public:
  static constexpr win32::HandleKind kind = win32::HandleKind::Find;

  // `endError` is the error of the FindNextFileA call after the last entry.
  Search(std::vector<EntryInfo> entries, DWORD endError)
      : HandleObject(kind), entries_(std::move(entries)), endError_(endError) {}

  const EntryInfo* next() {
    std::lock_guard lock(mutex_);
    return next_ < entries_.size() ? &entries_[next_++] : nullptr;
  }
  DWORD endError() const { return endError_; }

 private:
  std::mutex mutex_;
  std::vector<EntryInfo> entries_;
  const DWORD endError_;
  std::size_t next_ = 0;
};

// The longest start of `name` that fits in `room` bytes without cutting a UTF-8 sequence.
std::size_t wholeCharactersWithin(const std::string& name, std::size_t room) {
  if (name.size() <= room) return name.size();
  std::size_t length = room;
  while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  return length;
}

void fillFindData(const EntryInfo& entry, WIN32_FIND_DATAA& data) {
  std::memset(&data, 0, sizeof data);
  data.dwFileAttributes = entry.attributes;
  data.ftCreationTime = entry.creationTime;
  data.ftLastAccessTime = entry.lastAccessTime;
  data.ftLastWriteTime = entry.lastWriteTime;
  data.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(entry.size & 0xFFFFFFFFu);
  data.dwReserved0 = entry.reparseTag;
  std::memcpy(data.cFileName, entry.name.data(), wholeCharactersWithin(entry.name, sizeof data.cFileName - 1));
}

bool hasWildcards(const std::string& part) { return part.find_first_of("*?") != std::string::npos; }

// Letters in upper case, ASCII only: NTFS orders and matches names by upper case, and the
// locale of the process must change neither.
std::string foldedCase(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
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
  explicit Pattern(const std::string& text) : everything_(text == "*" || text == "*.*"), folded_(foldedCase(text)) {
    if (folded_.size() >= 2 && folded_.compare(folded_.size() - 2, 2, ".*") == 0) {
      withoutDotStar_ = folded_.substr(0, folded_.size() - 2);
    }
  }

  // `key`: the name, case-folded.
  bool matches(const std::string& key) const {
    return everything_ || matchesWildcards(key.c_str(), folded_.c_str()) ||
           (withoutDotStar_ && matchesWildcards(key.c_str(), withoutDotStar_->c_str()));
  }

 private:
  bool everything_;
  std::string folded_;
  std::optional<std::string> withoutDotStar_;
};

// An entry of a folder being listed: its name on Linux and as the program sees it, and the
// key that orders the listing.
struct ListedName {
  explicit ListedName(const char* nativeName)
      : native(nativeName), name(win32::windowsName(native)), key(foldedCase(name)) {}

  bool operator<(const ListedName& other) const {
    const int byKey = key.compare(other.key);
    return byKey != 0 ? byKey < 0 : name < other.name;
  }

  std::string native;
  std::string name;
  std::string key;
};

DWORD folderOpenError(int error, const std::string& folder) {
  struct stat status;
  if (error == ENOTDIR && stat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) return ERROR_DIRECTORY;
  if (error == ENOENT) return ERROR_PATH_NOT_FOUND;
  return win32::errorFromErrno(error);
}

// The entries of `folder` whose names match `pattern`: "." and ".." first, then the
// others in name order, as NTFS lists them.
DWORD listFolder(const std::string& folder, const Pattern& pattern, std::vector<EntryInfo>& entries) {
  const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(folder.c_str()), closedir);
  if (!directory) return folderOpenError(errno, folder);

  std::vector<ListedName> names;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory.get());
    if (entry == nullptr) {
      if (errno != 0) return win32::errorFromErrno(errno);
      break;
    }
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  std::sort(names.begin(), names.end());

  const auto describe = [&](const std::string& native, std::string name, const std::string& key) {
    if (!pattern.matches(key)) return;
    EntryInfo info;
    // An entry removed since the folder was read is left out.
    if (win32::describeEntryAt(dirfd(directory.get()), folder, native, std::move(name), info) == 0) {
      entries.push_back(std::move(info));
    }
  };
  entries.reserve(names.size() + 2);
  for (const std::string dots : {".", ".."}) describe(dots, dots, dots);
  for (ListedName& listed : names) describe(listed.native, std::move(listed.name), listed.key);
  return entries.empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

// The entries a search of `path` gives, and the error that ends it. A listing a test broke
// off keeps part of its entries and then ends with the test's error; one left without any
// fails with it.
DWORD findEntries(const std::string& path, const std::optional<substitute::Failure>& broken,
                  std::vector<EntryInfo>& entries, DWORD& endError) {
  endError = ERROR_NO_MORE_FILES;
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  const win32::PathParts parts = win32::splitWindowsPath(path);
  if (parts.last.empty()) return ERROR_FILE_NOT_FOUND;
  if (hasWildcards(parts.last)) {
    const DWORD error = listFolder(parts.folder, Pattern(parts.last), entries);
    if (error != ERROR_SUCCESS) return error;
    if (broken) {
      entries.resize(broken->partOf(entries.size()));
      if (entries.empty()) return static_cast<DWORD>(broken->error);
      endError = static_cast<DWORD>(broken->error);
    }
    return ERROR_SUCCESS;
  }

  const std::string native = win32::nativePath(path);
  EntryInfo info;
  if (const int error = win32::describeEntry(native, win32::windowsName(win32::entryName(native)), info)) {
    return win32::lookupError(error, native);
  }
  entries.push_back(std::move(info));
  return ERROR_SUCCESS;
}

}  // namespace

namespace win32::seam {

std::string lastFindPattern() {
  return listingControl.lock()->lastPattern;
}

}  // namespace win32::seam

extern "C" {

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  return win32::guarded(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
      return win32::fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    recordPattern(lpFileName);
    const std::optional<substitute::Failure> failure =
        win32::failureOf(win32::Failable::FindFirstFileA, [&] { return searchedFolder(lpFileName); });
    if (failure && !failure->variant) return win32::fail(static_cast<DWORD>(failure->error), INVALID_HANDLE_VALUE);
    std::vector<EntryInfo> entries;
    DWORD endError = ERROR_NO_MORE_FILES;
    if (const DWORD error = findEntries(lpFileName, failure, entries, endError)) {
      return win32::fail(error, INVALID_HANDLE_VALUE);
    }
    auto search = std::make_shared<Search>(std::move(entries), endError);
    fillFindData(*search->next(), *lpFindFileData);
    return win32::addHandle(std::move(search));
  });
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  const std::shared_ptr<Search> search = win32::handleObject<Search>(hFindFile);
  if (!search) return win32::fail(ERROR_INVALID_HANDLE, FALSE);
  if (lpFindFileData == nullptr) return win32::fail(ERROR_INVALID_PARAMETER, FALSE);
  if (win32::failsNow(win32::Failable::FindNextFileA)) return FALSE;
  const EntryInfo* entry = search->next();
  if (entry == nullptr) return win32::fail(search->endError(), FALSE);
  fillFindData(*entry, *lpFindFileData);
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
  if (!win32::closeHandle(hFindFile, {win32::HandleKind::Find})) return win32::fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}

}  // extern "C"
