// The shell folders of the substitute: which folder of this machine stands for each
// identifier, and the controls tests use.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <shlobj.h>
#include <win32_test_folders.h>

#include "test_support.h"

namespace {

class ShellFolders : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    environment.set("HOME", temp.path().c_str());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      environment.set(name, nullptr);
    }
  }

  // The path answered without checking that the folder exists.
  std::string unverified(int csidl) {
    char path[MAX_PATH];
    const HRESULT result = SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, path);
    EXPECT_EQ(result, S_OK) << "folder " << csidl;
    return path;
  }

  Environment environment;
};

TEST_F(ShellFolders, EachIdentifierHasAFolderOfThisMachine) {
  const std::string home = temp.path();
  struct Case {
    int csidl;
    std::string folder;
  };
  const Case cases[] = {
      {CSIDL_PERSONAL, home + "/Documents"},        {CSIDL_MYPICTURES, home + "/Pictures"},
      {CSIDL_DESKTOPDIRECTORY, home + "/Desktop"},  {CSIDL_MYMUSIC, home + "/Music"},
      {CSIDL_MYVIDEO, home + "/Videos"},            {CSIDL_TEMPLATES, home + "/Templates"},
      {CSIDL_APPDATA, home + "/.local/share"},      {CSIDL_LOCAL_APPDATA, home + "/.config"},
      {CSIDL_INTERNET_CACHE, home + "/.cache"},     {CSIDL_HISTORY, home + "/.local/state"},
      {CSIDL_COOKIES, home + "/.local/share/cookies"}, {CSIDL_ADMINTOOLS, home + "/.local/bin"},
      {CSIDL_COMMON_APPDATA, "/usr/share"},         {CSIDL_PROGRAM_FILES, "/opt"},
      {CSIDL_COMMON_DOCUMENTS, "/usr/share/doc"},   {CSIDL_COMMON_ADMINTOOLS, "/usr/sbin"},
  };
  for (const Case& c : cases) EXPECT_EQ(unverified(c.csidl), c.folder) << "folder " << c.csidl;
}

TEST_F(ShellFolders, XdgVariablesAndUserFoldersAreFollowed) {
  makeFolder(temp / "config");
  writeFile(temp / "config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"
            "XDG_PICTURES_DIR=\"/srv/pictures\"\n"
            "XDG_MUSIC_DIR=\"relative/is/ignored\"\n");
  environment.set("XDG_CONFIG_HOME", (temp / "config").c_str());
  environment.set("XDG_DATA_HOME", "/var/data");
  environment.set("XDG_CACHE_HOME", "not/absolute");

  EXPECT_EQ(unverified(CSIDL_PERSONAL), temp / "Papers");
  EXPECT_EQ(unverified(CSIDL_MYPICTURES), "/srv/pictures");
  EXPECT_EQ(unverified(CSIDL_MYMUSIC), temp / "Music");
  EXPECT_EQ(unverified(CSIDL_LOCAL_APPDATA), temp / "config");
  EXPECT_EQ(unverified(CSIDL_APPDATA), "/var/data");
  EXPECT_EQ(unverified(CSIDL_COOKIES), "/var/data/cookies");
  EXPECT_EQ(unverified(CSIDL_INTERNET_CACHE), temp / ".cache");
}

// Settings may end in a separator or double one, as the home folder "/" does; the folders
// are named as Windows names them, without empty parts.
TEST_F(ShellFolders, FoldersAreNamedWithoutEmptyParts) {
  makeFolder(temp / "config");
  writeFile(temp / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\n");
  environment.set("HOME", (temp.path() + "/").c_str());
  environment.set("XDG_CONFIG_HOME", (temp.path() + "//config/").c_str());
  environment.set("XDG_DATA_HOME", "/var//data/");
  EXPECT_EQ(unverified(CSIDL_PERSONAL), temp / "Papers");
  EXPECT_EQ(unverified(CSIDL_LOCAL_APPDATA), temp / "config");
  EXPECT_EQ(unverified(CSIDL_COOKIES), "/var/data/cookies");
  EXPECT_EQ(unverified(CSIDL_ADMINTOOLS), temp / ".local/bin");

  environment.set("HOME", "/");
  EXPECT_EQ(unverified(CSIDL_MYPICTURES), "/Pictures");
  win32test::setShellFolder(CSIDL_PROGRAM_FILES, "/");
  EXPECT_EQ(unverified(CSIDL_PROGRAM_FILES), "/");
}

TEST_F(ShellFolders, AMissingFolderFailsUnlessItIsToBeMade) {
  char path[MAX_PATH] = "untouched";
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_STREQ(path, "");
  EXPECT_FALSE(std::filesystem::exists(temp / "Documents"));

  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_EQ(path, temp / "Documents");
  EXPECT_TRUE(std::filesystem::is_directory(temp / "Documents"));
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path), S_OK);

  writeFile(temp / "Pictures", "a file is not a folder");
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_MYPICTURES, nullptr, 0, path), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST_F(ShellFolders, OverridesAndFailuresAreTestControls) {
  const std::string parent = temp.path() + "/";  // ASCII
  const std::string folder = parent + "B\xC3\xBC" "cher";
  makeFolder(folder);
  win32test::setShellFolder(CSIDL_PERSONAL | CSIDL_FLAG_CREATE, folder);  // flags do not matter

  char narrow[MAX_PATH];
  WCHAR wide[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, narrow), S_OK);
  EXPECT_EQ(narrow, folder);
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, wide), S_OK);
  EXPECT_EQ(std::u16string(wide), std::u16string(parent.begin(), parent.end()) + u"B\u00FCcher");

  for (const char* call : {"SHGetFolderPathA", "SHGetFolderPathW"}) win32test::failEveryCall(call);
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, narrow), E_FAIL);
  EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, wide), E_FAIL);
  EXPECT_EQ(wide[0], 0);
  for (const char* call : {"SHGetFolderPathA", "SHGetFolderPathW"}) win32test::failCall(call, 0);
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, narrow), S_OK);

  win32test::setShellFolder(CSIDL_PERSONAL, "");
  EXPECT_EQ(unverified(CSIDL_PERSONAL), temp / "Documents");
  win32test::setShellFolder(CSIDL_PERSONAL, folder);
  win32test::reset();
  EXPECT_EQ(unverified(CSIDL_PERSONAL), temp / "Documents");
}

TEST_F(ShellFolders, APathTooLongForTheBufferFails) {
  win32test::setShellFolder(CSIDL_PERSONAL, "/" + std::string(MAX_PATH, 'x'));
  char narrow[MAX_PATH + 1];
  narrow[MAX_PATH] = '#';
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY, nullptr, 0, narrow),
            HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_STREQ(narrow, "");
  EXPECT_EQ(narrow[MAX_PATH], '#');
}

TEST_F(ShellFolders, TheWideFunctionCanBeTakenFromShell32) {
  HMODULE shell32 = LoadLibraryA("SHELL32");
  ASSERT_TRUE(win32test::removeExport("SHELL32", "SHGetFolderPathW"));
  EXPECT_EQ(GetProcAddress(shell32, "SHGetFolderPathW"), nullptr);
  EXPECT_NE(GetProcAddress(shell32, "SHGetFolderPathA"), nullptr);
  EXPECT_NE(GetProcAddress(LoadLibraryA("SHFOLDER"), "SHGetFolderPathW"), nullptr);
  win32test::reset();
  EXPECT_NE(GetProcAddress(shell32, "SHGetFolderPathW"), nullptr);
}

// The folder cases set HOME in SetUp and again in a case: afterwards it must be what it was.
TEST(TestEnvironment, AVariableSetTwiceGetsItsFirstValueBack) {
  const char* home = std::getenv("HOME");
  const std::optional<std::string> before = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
  {
    Environment environment;
    environment.set("HOME", "/first");
    environment.set("HOME", "/second");
  }
  home = std::getenv("HOME");
  EXPECT_EQ(home != nullptr ? std::optional<std::string>(home) : std::nullopt, before);
}

}  // namespace
