// FindFirstFileA, FindNextFileA and FindClose: what a folder walk sees of each entry.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "conformance.h"

namespace {

struct Found {
  std::vector<std::string> names;          // in the order listed
  std::map<std::string, WIN32_FIND_DATAA> entries;
  DWORD firstError = ERROR_SUCCESS;        // FindFirstFileA's, when it failed
  DWORD endError = ERROR_SUCCESS;          // FindNextFileA's at the end
};

Found List(const std::string& pattern) {
  Found found;
  WIN32_FIND_DATAA data;
  FindHandle search(FindFirstFileA(pattern.c_str(), &data));
  if (!search.valid()) {
    found.firstError = GetLastError();
    return found;
  }
  do {
    found.names.push_back(data.cFileName);
    found.entries[data.cFileName] = data;
  } while (FindNextFileA(search.get(), &data));
  found.endError = GetLastError();
  return found;
}

std::string AllIn(const std::string& folder) { return folder + "\\*"; }

TEST(Find, FolderListsDotEntriesFirstThenEveryEntry) {
  kzv::TempTree temp;
  temp.write("b.txt", "bb");
  temp.folder("a");
  const Found found = List(AllIn(temp.path()));
  ASSERT_EQ(found.firstError, DWORD{ERROR_SUCCESS});
  ASSERT_GE(found.names.size(), 2u);
  EXPECT_EQ(found.names[0], ".");
  EXPECT_EQ(found.names[1], "..");
  EXPECT_EQ(found.entries.size(), 4u);
  EXPECT_EQ(found.endError, DWORD{ERROR_NO_MORE_FILES});
  for (const char* folder : {".", "..", "a"}) {
    EXPECT_NE(found.entries.at(folder).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0ul) << folder;
  }
}

TEST(Find, EmptyFolderHasOnlyTheDotEntries) {
  kzv::TempTree temp;
  temp.folder("empty");
  const Found found = List(AllIn(temp / "empty"));
  EXPECT_EQ(found.names, (std::vector<std::string>{".", ".."}));
}

TEST(Find, FilesCarryTheirSizeAndAttributes) {
  kzv::TempTree temp;
  temp.write("plain.txt", "12345");
  makeReadOnly(temp.write("locked.txt", "123"));
  const Found found = List(AllIn(temp.path()));
  const WIN32_FIND_DATAA& plain = found.entries.at("plain.txt");
  EXPECT_EQ(plain.nFileSizeLow, 5ul);
  EXPECT_EQ(plain.nFileSizeHigh, 0ul);
  EXPECT_EQ(plain.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0ul)
      << std::hex << plain.dwFileAttributes;
  const WIN32_FIND_DATAA& locked = found.entries.at("locked.txt");
  EXPECT_NE(locked.dwFileAttributes & FILE_ATTRIBUTE_READONLY, 0ul) << std::hex << locked.dwFileAttributes;
  EXPECT_EQ(locked.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0ul);
}

// A file made hidden is listed and queried as hidden.
TEST(Find, AFileMadeHiddenIsHidden) {
  kzv::TempTree temp;
  const std::string path = temp / "secret.txt";
  HANDLE made = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  CloseHandle(made);
  const DWORD attributes = GetFileAttributesA(path.c_str());
#ifndef _WIN32
  // Our substitute keeps the mark in a user attribute, which some file systems do not hold.
  if ((attributes & FILE_ATTRIBUTE_HIDDEN) == 0) GTEST_SKIP() << "the temporary folder keeps no user attributes";
#endif
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0ul) << std::hex << attributes;
  const Found found = List(AllIn(temp.path()));
  EXPECT_NE(found.entries.at("secret.txt").dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, 0ul);
  EXPECT_EQ(found.entries.at("secret.txt").dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0ul);
}

// An entry of a Linux folder whose name starts with a dot is hidden, as Wine shows such
// entries to Windows programs; "." and ".." are not.
TEST(Find, LeadingDotHidesAnEntry) {
  kzv::TempTree temp;
  temp.write(".hidden", "x");
  temp.folder(".config");
  const Found found = List(AllIn(temp.path()));
  EXPECT_NE(found.entries.at(".hidden").dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, 0ul);
  EXPECT_NE(found.entries.at(".config").dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, 0ul);
  EXPECT_EQ(found.entries.at(".").dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, 0ul);
  EXPECT_EQ(found.entries.at("..").dwFileAttributes & FILE_ATTRIBUTE_HIDDEN, 0ul);
}

TEST(Find, SizeAboveFourGiBComesInTwoHalves) {
  kzv::TempTree temp;
  const std::string path = temp / "large.bin";
  {
    FileHandle file(openPath(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS));
    ASSERT_TRUE(file.valid()) << "error " << GetLastError();
    ASSERT_EQ(movePointer(file.get(), kFourGiB + 7, FILE_BEGIN), kFourGiB + 7);
    ASSERT_TRUE(SetEndOfFile(file.get())) << "error " << GetLastError();
  }
  const Found found = List(path);
  ASSERT_EQ(found.names, (std::vector<std::string>{"large.bin"})) << "error " << found.firstError;
  EXPECT_EQ(found.entries.at("large.bin").nFileSizeHigh, 1ul);
  EXPECT_EQ(found.entries.at("large.bin").nFileSizeLow, 7ul);
}

TEST(Find, PatternsMatchWithoutCase) {
  kzv::TempTree temp;
  for (const char* name : {"Alpha.TXT", "beta.txt", "gamma.doc", "noextension", "abc.txt", "abcd.txt"}) {
    temp.write(name);
  }
  struct Case {
    const char* pattern;
    std::vector<std::string> names;  // in name order, without the dot entries
  };
  const Case cases[] = {
      {"*.txt", {"abc.txt", "abcd.txt", "Alpha.TXT", "beta.txt"}},
      {"A?C.*", {"abc.txt"}},
      {"*.*", {"abc.txt", "abcd.txt", "Alpha.TXT", "beta.txt", "gamma.doc", "noextension"}},
      {"noextension", {"noextension"}},
      {"gamma.doc", {"gamma.doc"}},
  };
  for (const Case& c : cases) {
    Found found = List(temp / c.pattern);
    std::vector<std::string> names;
    for (const std::string& name : found.names) {
      if (name != "." && name != "..") names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](std::string a, std::string b) {
      for (std::string* s : {&a, &b}) {
        for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      return a < b;
    });
    EXPECT_EQ(names, c.names) << c.pattern << ", error " << found.firstError;
  }
}

TEST(Find, MissingEntriesAndFolders) {
  kzv::TempTree temp;
  temp.write("present.txt");
  struct Case {
    std::string pattern;
    DWORD error;
  };
  const Case cases[] = {
      {temp / "*.none", ERROR_FILE_NOT_FOUND},
      {temp / "absent.txt", ERROR_FILE_NOT_FOUND},
      {AllIn(temp / "missing"), ERROR_PATH_NOT_FOUND},
      {temp / "missing\\deeper\\*", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    WIN32_FIND_DATAA data;
    SetLastError(ERROR_SUCCESS);
    HANDLE search = FindFirstFileA(c.pattern.c_str(), &data);
    const DWORD error = GetLastError();
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
  }
}

TEST(Find, CloseEndsTheSearch) {
  kzv::TempTree temp;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(AllIn(temp.path()).c_str(), &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  EXPECT_TRUE(FindClose(search)) << "error " << GetLastError();
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

}  // namespace
