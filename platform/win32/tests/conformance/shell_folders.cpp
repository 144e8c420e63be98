// SHGetFolderPathA and SHGetFolderPathW.
#include <shlobj.h>

#include <cstring>
#include <string>

#include "conformance.h"

namespace {

TEST(ShellFolders, TheAllUsersDataFolderExists) {
  // The "#" stands in the buffer beforehand, so a call that answers S_OK without writing a path is
  // caught: "#" is then tested as the folder.
  char narrow[MAX_PATH] = "#";
  WCHAR wide[MAX_PATH] = {'#', 0};
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, narrow), S_OK);
  EXPECT_TRUE(isFolder(narrow)) << narrow;
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, wide), S_OK);
  // The two forms name the same folder (its name is ASCII on every system we test on).
  size_t length = 0;
  while (wide[length] != 0) ++length;
  // Equal lengths are asserted before the characters are compared, so the loop below stays inside
  // both strings.
  ASSERT_EQ(length, std::strlen(narrow));
  for (size_t i = 0; i < length; ++i) EXPECT_EQ(wide[i], static_cast<WCHAR>(narrow[i])) << "at " << i;
}

TEST(ShellFolders, AnUnknownIdentifierIsAnInvalidArgument) {
  // Neither buffer starts out empty. The zero found in element 0 further down must therefore come
  // from the calls: a refused identifier empties the path as well as returning E_INVALIDARG.
  char narrow[MAX_PATH] = "#";
  WCHAR wide[MAX_PATH] = {'#', 0};
  EXPECT_EQ(SHGetFolderPathA(nullptr, 0xEE, nullptr, SHGFP_TYPE_CURRENT, narrow), E_INVALIDARG);
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0xEE, nullptr, SHGFP_TYPE_CURRENT, wide), E_INVALIDARG);
  EXPECT_EQ(narrow[0], 0);
  EXPECT_EQ(wide[0], 0);
}

// A folder is named without a separator at its end and without empty parts.
TEST(ShellFolders, FolderPathsHaveNoEmptyParts) {
  const int kFolders[] = {CSIDL_PERSONAL,      CSIDL_COMMON_DOCUMENTS, CSIDL_PROGRAM_FILES, CSIDL_MYPICTURES,
                          CSIDL_APPDATA,       CSIDL_COMMON_APPDATA,   CSIDL_LOCAL_APPDATA, CSIDL_ADMINTOOLS,
                          CSIDL_COMMON_ADMINTOOLS, CSIDL_COOKIES,      CSIDL_HISTORY,       CSIDL_INTERNET_CACHE};
  for (int csidl : kFolders) {
    char path[MAX_PATH] = "#";
    // CSIDL_FLAG_DONT_VERIFY asks for the path without a check that the folder exists, so a
    // machine on which one of these was never created can still answer S_OK.
    ASSERT_EQ(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, path), S_OK)
        << "folder " << csidl;
    const std::string text(path);
    // This has to stop the case, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty()) << "folder " << csidl;
    EXPECT_TRUE(text.back() != '\\' && text.back() != '/') << "folder " << csidl << ": " << text;
    for (const char* doubled : {"//", "\\\\"}) {
      EXPECT_EQ(text.find(doubled), std::string::npos) << "folder " << csidl << ": " << text;
    }
  }
}

TEST(ShellFolders, BothLibrariesExportBothForms) {
  // Each library is asked for both names, so a form missing from just one of them shows up by
  // name.
  for (const char* library : {"SHELL32", "shfolder.dll"}) {
    for (const char* name : {"SHGetFolderPathA", "SHGetFolderPathW"}) {
      EXPECT_NE(exportOf(library, name), nullptr) << library << " " << name << ", error " << GetLastError();
    }
  }
}

}  // namespace
