// SHGetFolderPathA and SHGetFolderPathW.
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "conformance.h"

namespace {

TEST(ShellFolders, TheAllUsersDataFolderExists) {
  char narrow[MAX_PATH] = "#";
  WCHAR wide[MAX_PATH] = {'#', 0};
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, narrow), S_OK);
  EXPECT_TRUE(isFolder(narrow)) << narrow;
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, wide), S_OK);
  // The two forms name the same folder (its name is ASCII on every system we test on).
  size_t length = 0;
  while (wide[length] != 0) ++length;
  ASSERT_EQ(length, std::strlen(narrow));
  for (size_t i = 0; i < length; ++i) EXPECT_EQ(wide[i], static_cast<WCHAR>(narrow[i])) << "at " << i;
}

TEST(ShellFolders, AnUnknownIdentifierIsAnInvalidArgument) {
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
    ASSERT_EQ(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, path), S_OK)
        << "folder " << csidl;
    const std::string text(path);
    ASSERT_FALSE(text.empty()) << "folder " << csidl;
    EXPECT_TRUE(text.back() != '\\' && text.back() != '/') << "folder " << csidl << ": " << text;
    for (const char* doubled : {"//", "\\\\"}) {
      EXPECT_EQ(text.find(doubled), std::string::npos) << "folder " << csidl << ": " << text;
    }
  }
}

// Windows refuses a null buffer with E_INVALIDARG; Wine answers S_OK and writes nothing.
TEST(ShellFolders, LINUX_ONLY(NoBufferIsAnInvalidArgument)) {
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
}

// A folder the profile does not have (the suite starts from a profile without the user's
// administrative tools): its path is known without checking, it is not found unless it
// may be made, and CSIDL_FLAG_CREATE makes it. The case removes it again.
TEST(ShellFolders, AMissingFolderIsMadeOnlyWhenAsked) {
  constexpr int kMissing = CSIDL_ADMINTOOLS;
  char path[MAX_PATH] = "#";
  WCHAR wide[MAX_PATH] = {'#', 0};
  ASSERT_EQ(SHGetFolderPathA(nullptr, kMissing | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  const std::string folder = path;
  ASSERT_FALSE(isFolder(folder.c_str())) << folder << " exists: the case needs a profile without it";

  EXPECT_EQ(SHGetFolderPathA(nullptr, kMissing, nullptr, SHGFP_TYPE_CURRENT, path),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(path[0], 0);
  EXPECT_EQ(SHGetFolderPathW(nullptr, kMissing, nullptr, SHGFP_TYPE_CURRENT, wide),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(isFolder(folder.c_str()));

  ASSERT_EQ(SHGetFolderPathA(nullptr, kMissing | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
  EXPECT_EQ(path, folder);
  EXPECT_TRUE(isFolder(folder.c_str()));
  EXPECT_EQ(SHGetFolderPathW(nullptr, kMissing, nullptr, SHGFP_TYPE_CURRENT, wide), S_OK);
  std::error_code ignored;
  std::filesystem::remove(folder, ignored);
}

// An existing folder is answered as it is when it may be made.
TEST(ShellFolders, CreateLeavesAnExistingFolderAsItIs) {
  char plain[MAX_PATH] = "#";
  char created[MAX_PATH] = "#";
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, plain), S_OK);
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, created),
            S_OK);
  EXPECT_STREQ(created, plain);
}

TEST(ShellFolders, BothLibrariesExportBothForms) {
  for (const char* library : {"SHELL32", "shfolder.dll"}) {
    for (const char* name : {"SHGetFolderPathA", "SHGetFolderPathW"}) {
      EXPECT_NE(exportOf(library, name), nullptr) << library << " " << name << ", error " << GetLastError();
    }
  }
}

}  // namespace
