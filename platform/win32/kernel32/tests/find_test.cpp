#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "test_support.h"

namespace {

struct Listing {
  std::vector<WIN32_FIND_DATAA> entries;
  DWORD error = ERROR_SUCCESS;  // of FindFirstFileA when it failed

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const WIN32_FIND_DATAA& entry : entries) result.emplace_back(entry.cFileName);
    return result;
  }
  const WIN32_FIND_DATAA* entry(const std::string& name) const {
    for (const WIN32_FIND_DATAA& found : entries) {
      if (name == found.cFileName) return &found;
    }
    return nullptr;
  }
};

// Runs a whole search and checks that it ends as Windows ends one.
Listing findAll(const std::string& pattern) {
  Listing listing;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    listing.error = GetLastError();
    return listing;
  }
  do {
    listing.entries.push_back(data);
  } while (FindNextFileA(search, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(search));
  return listing;
}

ULONGLONG sizeOf(const WIN32_FIND_DATAA& entry) {
  return (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
}

std::string windowsPath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

class Find : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    writeFile(temp / "b.txt", std::string(20, 'b'));
    writeFile(temp / "A.TXT", std::string(10, 'a'));
    writeFile(temp / ".hidden", std::string(5, 'h'));
    makeFolder(temp / "sub");
  }
};

TEST_F(Find, ListsDotEntriesFirstThenEveryEntryInNameOrder) {
  for (const std::string& pattern :
       {temp / "*.*", temp / "*", windowsPath(temp / "*.*"), windowsPath(temp.path()) + "\\*"}) {
    SCOPED_TRACE(pattern);
    const Listing listing = findAll(pattern);
    ASSERT_EQ(listing.error, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(listing.names(), (std::vector<std::string>{".", "..", ".hidden", "A.TXT", "b.txt", "sub"}));
  }
}

// Names sort by their ASCII upper case compared byte by byte (unsigned), so "_" comes after
// the letters and names outside ASCII last; names alike in upper case sort by their bytes.
TEST_F(Find, OrdersNamesByTheirUpperCaseThenByTheirBytes) {
  const std::string folder = temp / "order";
  makeFolder(folder);
  for (const char* name : {"_x", u8"\u00E9t\u00E9", "b", "Zeta", "a", "a*", "ab", "a-name-longer-than-sixteen.txt",
                           "a b", "A", "B"}) {
    writeFile(folder + "/" + name, "");
  }
  EXPECT_EQ(findAll(folder + "/*").names(),
            (std::vector<std::string>{".", "..", "A", "a", "a b", "a-name-longer-than-sixteen.txt", "ab", u8"a\uF02A",
                                      "B", "b", "Zeta", "_x", u8"\u00E9t\u00E9"}));
}

// Names ending just where longer ones sharing their start in other case go on come first.
TEST_F(Find, OrdersANameBeforeTheLongerOnesItStarts) {
  const std::string folder = temp / "ends";
  makeFolder(folder);
  for (const char* name : {"ABCDEFGHi", "abcdefgh", "ABCDEFGHIJKLMNOPq", "abcdefghijklmnop", "ABCDEFG", "abcdefgh_"}) {
    writeFile(folder + "/" + name, "");
  }
  EXPECT_EQ(findAll(folder + "/*").names(),
            (std::vector<std::string>{".", "..", "ABCDEFG", "abcdefgh", "ABCDEFGHi", "abcdefghijklmnop",
                                      "ABCDEFGHIJKLMNOPq", "abcdefgh_"}));
}

// Many names sharing long starts in mixed case, some alike but for case, some ending where
// others go on: the order is the one a plain sort by upper case, then bytes, gives.
TEST_F(Find, OrdersManyNamesSharingLongStarts) {
  const std::string folder = temp / "many";
  makeFolder(folder);
  const char* const starts[] = {"shared-start-of-names-", "Shared-Start-Of-Names-", "SHARED-START", "shared-s", "Sh"};
  std::vector<std::string> names;
  for (int i = 0; i < 250; ++i) {
    std::string name = starts[i % 5];
    if (i % 13 != 0) name += std::to_string(i * 7919 % 97);  // else the start alone
    if (i % 7 == 0) name += u8"\u00E9";
    if (i % 11 == 0) name += "_tail";
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
    writeFile(folder + "/" + name, "");
  }
  const auto upper = [](std::string text) {
    for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const std::string ka = upper(a), kb = upper(b);
    return ka != kb ? ka < kb : a < b;
  });
  names.insert(names.begin(), {".", ".."});
  EXPECT_EQ(findAll(folder + "/*").names(), names);
}

TEST_F(Find, ReportsAttributesAndSizes) {
  const Listing listing = findAll(temp / "*.*");
  struct Expected {
    const char* name;
    DWORD attributes;
    ULONGLONG size;
  };
  for (const Expected& expected :
       {Expected{".", FILE_ATTRIBUTE_DIRECTORY, 0}, Expected{"..", FILE_ATTRIBUTE_DIRECTORY, 0},
        Expected{".hidden", FILE_ATTRIBUTE_HIDDEN, 5}, Expected{"A.TXT", FILE_ATTRIBUTE_NORMAL, 10},
        Expected{"b.txt", FILE_ATTRIBUTE_NORMAL, 20}, Expected{"sub", FILE_ATTRIBUTE_DIRECTORY, 0}}) {
    SCOPED_TRACE(expected.name);
    const WIN32_FIND_DATAA* entry = listing.entry(expected.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dwFileAttributes, expected.attributes);
    EXPECT_EQ(sizeOf(*entry), expected.size);
    EXPECT_EQ(entry->dwReserved0, 0u);
    EXPECT_STREQ(entry->cAlternateFileName, "");
  }
}

TEST_F(Find, ReportsTimesAsFileTimes) {
  // 1000000000 seconds after 1970 is 126444736000000000 units of 100 ns after 1601.
  const timespec times[2] = {{1000000000, 0}, {1000000000, 5000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (temp / "b.txt").c_str(), times, 0), 0);
  const Listing listing = findAll(temp / "b.txt");
  ASSERT_EQ(listing.entries.size(), 1u);
  const auto value = [](const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  EXPECT_EQ(value(listing.entries[0].ftLastAccessTime), 126444736000000000ull);
  EXPECT_EQ(value(listing.entries[0].ftLastWriteTime), 126444736000000050ull);
  EXPECT_GT(value(listing.entries[0].ftCreationTime), 126444736000000000ull);
}

TEST_F(Find, MatchesWildcardsAsWindowsDoes) {
  writeFile(temp / "readme", "");
  const std::map<std::string, std::vector<std::string>> cases = {
      {"*.txt", {"A.TXT", "b.txt"}},
      {"?.TXT", {"A.TXT", "b.txt"}},
      {"a*", {"A.TXT"}},
      {"*.tx?", {"A.TXT", "b.txt"}},
      {"readme.*", {"readme"}},
      {"*e*", {".hidden", "readme"}},
  };
  for (const auto& [pattern, names] : cases) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(findAll(temp / pattern).names(), names);
  }
  EXPECT_EQ(findAll(temp / "*.doc").error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Without wildcards the name is looked up as it stands, and Linux names have case.
  EXPECT_EQ(findAll(temp / "B.txt").error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Find, NameWithoutWildcardsFindsThatOneEntry) {
  const Listing listing = findAll(windowsPath(temp / "b.txt"));
  ASSERT_EQ(listing.names(), std::vector<std::string>{"b.txt"});
  EXPECT_EQ(sizeOf(listing.entries[0]), 20u);
  EXPECT_EQ(findAll(temp / "sub").names(), std::vector<std::string>{"sub"});
}

TEST_F(Find, MissingEntriesAndFoldersGiveWindowsErrors) {
  writeFile(temp / "file", "x");
  const std::map<std::string, DWORD> cases = {
      {temp / "missing.txt", ERROR_FILE_NOT_FOUND},
      {temp / "missing/*.*", ERROR_PATH_NOT_FOUND},
      {temp / "missing/x.txt", ERROR_PATH_NOT_FOUND},
      {temp / "file/*", ERROR_DIRECTORY},
      {temp / "sub/", ERROR_FILE_NOT_FOUND},
      {"", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& [pattern, error] : cases) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(findAll(pattern).error, error);
  }
}

TEST_F(Find, HiddenByDosAttributes) {
  const std::string marked = temp / "marked";
  const std::string archived = temp / "archived";
  writeFile(marked, "m");
  writeFile(archived, "a");
  if (setxattr(marked.c_str(), "user.DOSATTRIB", "0x22", 5, 0) != 0) {
    GTEST_SKIP() << "the file system takes no user attributes: " << std::strerror(errno);
  }
  ASSERT_EQ(setxattr(archived.c_str(), "user.DOSATTRIB", "0x20", 5, 0), 0);
  const Listing listing = findAll(temp / "*");
  ASSERT_NE(listing.entry("marked"), nullptr);
  EXPECT_EQ(listing.entry("marked")->dwFileAttributes, FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(listing.entry("archived")->dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA(marked.c_str()), FILE_ATTRIBUTE_HIDDEN);
}

// "." describes the folder listed and ".." its parent, their marks read as any entry's.
TEST_F(Find, DotEntriesCarryTheirFoldersHiddenMarks) {
  const std::string folder = temp / "marked";
  makeFolder(folder);
  makeFolder(folder + "/inner");
  if (setxattr(folder.c_str(), "user.DOSATTRIB", "0x12", 5, 0) != 0) {
    GTEST_SKIP() << "the file system takes no user attributes: " << std::strerror(errno);
  }
  struct Case {
    std::string pattern;
    DWORD dot;
    DWORD dotDot;
  };
  const DWORD hiddenFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN;
  for (const Case& c : {Case{folder + "/*", hiddenFolder, FILE_ATTRIBUTE_DIRECTORY},
                        Case{folder + "/inner/*", FILE_ATTRIBUTE_DIRECTORY, hiddenFolder}}) {
    SCOPED_TRACE(c.pattern);
    const Listing listing = findAll(c.pattern);
    ASSERT_NE(listing.entry("."), nullptr);
    ASSERT_NE(listing.entry(".."), nullptr);
    EXPECT_EQ(listing.entry(".")->dwFileAttributes, c.dot);
    EXPECT_EQ(listing.entry("..")->dwFileAttributes, c.dotDot);
  }
}

TEST_F(Find, ReadOnlyWhenTheOwnerCannotWrite) {
  ASSERT_EQ(chmod((temp / "b.txt").c_str(), 0444), 0);
  EXPECT_EQ(findAll(temp / "b.txt").entries.at(0).dwFileAttributes, FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(chmod((temp / "sub").c_str(), 0555), 0);
  EXPECT_EQ(GetFileAttributesA((temp / "sub").c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
}

TEST_F(Find, SymbolicLinksAreReparsePointsOfSizeZero) {
  ASSERT_EQ(symlink("..", (temp / "sub/up").c_str()), 0);
  ASSERT_EQ(symlink("../b.txt", (temp / "sub/file-link").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (temp / "sub/dangling").c_str()), 0);
  const Listing listing = findAll(temp / "sub/*");
  struct Expected {
    const char* name;
    DWORD attributes;
  };
  for (const Expected& expected :
       {Expected{"up", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        Expected{"file-link", FILE_ATTRIBUTE_REPARSE_POINT}, Expected{"dangling", FILE_ATTRIBUTE_REPARSE_POINT}}) {
    SCOPED_TRACE(expected.name);
    const WIN32_FIND_DATAA* entry = listing.entry(expected.name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->dwFileAttributes, expected.attributes);
    EXPECT_EQ(sizeOf(*entry), 0u);
    EXPECT_EQ(entry->dwReserved0, IO_REPARSE_TAG_SYMLINK);
  }
  EXPECT_EQ(GetFileAttributesA((temp / "sub/up").c_str()),
            FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
  // Listing through the link lists the folder it points at.
  EXPECT_NE(findAll(temp / "sub/up/*").entry("b.txt"), nullptr);
}

TEST_F(Find, ListingIsASnapshotTakenAtTheFirstCall) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((temp / "*").c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::filesystem::remove_all(temp.path());

  std::vector<std::string> names{data.cFileName};
  while (FindNextFileA(search, &data)) names.emplace_back(data.cFileName);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(names.back(), "sub");
  EXPECT_TRUE(FindClose(search));
}

TEST_F(Find, ChosenFolderFailsToList) {
  win32test::failEveryCall("FindFirstFileA", ERROR_ACCESS_DENIED, temp / "sub");
  for (const std::string& pattern : {temp / "sub/*.*", windowsPath(temp / "sub") + "\\*.*", temp / "sub//x.txt"}) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(findAll(pattern).error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  }
  EXPECT_EQ(findAll(temp / "*.*").error, static_cast<DWORD>(ERROR_SUCCESS));

  win32test::reset();
  EXPECT_EQ(findAll(temp / "sub/*.*").names(), (std::vector<std::string>{".", ".."}));
}

TEST_F(Find, RemembersTheLastPatternAsPassed) {
  const std::string pattern = windowsPath(temp.path()) + "\\*.*";
  findAll(pattern);
  EXPECT_EQ(win32test::lastFindPattern(), pattern);
  findAll(temp / "missing\\*.*");
  EXPECT_EQ(win32test::lastFindPattern(), temp / "missing\\*.*");
}

TEST_F(Find, NextAndCloseRefuseOtherHandles) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((temp / "*").c_str(), &data);
  ASSERT_TRUE(FindClose(search));
  SetLastError(0);
  EXPECT_FALSE(FindNextFileA(search, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FindClose(search));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Find, GetFileAttributesA) {
  EXPECT_EQ(GetFileAttributesA(windowsPath(temp / "sub").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA((temp / "sub/").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA((temp / ".hidden").c_str()), FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(GetFileAttributesA((temp / "b.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
  for (const auto& [path, error] : std::map<std::string, DWORD>{{temp / "none", ERROR_FILE_NOT_FOUND},
                                                                {temp / "none/x", ERROR_PATH_NOT_FOUND}}) {
    SCOPED_TRACE(path);
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), error);
  }
}

}  // namespace
