// Linux names that Windows names cannot hold (\ : * ? " < > |): the program sees each such
// character as U+F000 plus it, and every function taking a path maps it back. No conformance
// case can show this: Windows and Wine have no such names of their own to list.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <shellapi.h>
#include <shlobj.h>

#include <win32_test_folders.h>

#include "test_support.h"

namespace {

// The native name holding every character Windows names cannot hold, and the same name as
// the program sees it.
const std::string kOddNative = "odd \\:*?\"<>| name";
const std::string kOddWindows = u8"odd \uF05C\uF03A\uF02A\uF03F\uF022\uF03C\uF03E\uF07C name";
const std::u16string kOddWide = u"odd \uF05C\uF03A\uF02A\uF03F\uF022\uF03C\uF03E\uF07C name";

// UTF-16 of an ASCII path, as the temporary folder's is.
std::u16string widened(const std::string& ascii) {
  EXPECT_EQ(ascii.find_first_not_of("/-_.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
            std::string::npos);
  return std::u16string(ascii.begin(), ascii.end());
}

std::vector<std::string> namesFound(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.emplace_back(data.cFileName);
  } while (FindNextFileA(search, &data));
  EXPECT_TRUE(FindClose(search));
  return names;
}

DWORD sizeFound(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(path.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return INVALID_FILE_SIZE;
  EXPECT_TRUE(FindClose(search));
  return data.nFileSizeLow;
}

std::string readThrough(HANDLE file) {
  char buffer[64];
  DWORD read = 0;
  const bool done = ReadFile(file, buffer, sizeof buffer, &read, nullptr);
  CloseHandle(file);
  return done ? std::string(buffer, read) : std::string();
}

class Names : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    writeFile(temp / "a", "1");
    writeFile(temp / "a*", "22");
    writeFile(temp / "ab", "333");
    writeFile(temp / u8"a\u00E9", "4444");
    makeFolder(temp / kOddNative);
    writeFile(temp / kOddNative + "/inner", "inner bytes");
  }
  // The Windows path of an entry of the temporary folder, its parts separated by "\".
  std::string windowsPath(const std::string& name) const { return temp.path() + "\\" + name; }
};

TEST_F(Names, ListingsShowTheMappedNames) {
  EXPECT_EQ(namesFound(windowsPath("*")),
            (std::vector<std::string>{".", "..", "a", "ab", u8"a\u00E9", u8"a\uF02A", kOddWindows}));
  EXPECT_EQ(namesFound(windowsPath(kOddWindows + "\\*")), (std::vector<std::string>{".", "..", "inner"}));
}

TEST_F(Names, PatternsTakeTheMappedCharactersAsCharacters) {
  const std::map<std::string, std::vector<std::string>> cases = {
      {"a*", {"a", "ab", u8"a\u00E9", u8"a\uF02A"}},
      {"a?", {"ab", u8"a\u00E9", u8"a\uF02A"}},  // "?" is one character, however many bytes
      {"A??", {}},
      {u8"*\uF02A", {u8"a\uF02A"}},
      {u8"a\uF02A", {u8"a\uF02A"}},  // no wildcard: the one entry of that name
      {u8"*\uF07C*", {kOddWindows}},
  };
  for (const auto& [pattern, names] : cases) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(namesFound(windowsPath(pattern)), names);
  }
  EXPECT_EQ(sizeFound(windowsPath(u8"a\uF02A")), 2u);
  EXPECT_EQ(sizeFound(windowsPath(kOddWindows + "\\inner")), 11u);
}

TEST_F(Names, OpeningAMappedNameOpensThatFile) {
  EXPECT_EQ(readThrough(CreateFileA(windowsPath(u8"a\uF02A").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr)),
            "22");
  const std::u16string widePath = widened(temp.path()) + u"\\a\uF02A";
  EXPECT_EQ(readThrough(CreateFileW(widePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)), "22");
  EXPECT_EQ(readThrough(CreateFileA(windowsPath(kOddWindows + "\\inner").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr)),
            "inner bytes");

  HANDLE created = CreateFileA(windowsPath(u8"new\uF03F").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(created));
  EXPECT_EQ(access((temp / "new?").c_str(), F_OK), 0) << "the Linux name holds the character itself";
}

// A name that grows past cFileName when mapped is cut at a whole character.
TEST_F(Names, LongMappedNamesAreCutAtAWholeCharacter) {
  writeFile(temp / std::string(100, '*'), "");
  std::string expected;
  for (int i = 0; i < (MAX_PATH - 1) / 3; ++i) expected += u8"\uF02A";
  EXPECT_EQ(namesFound(windowsPath(u8"\uF02A*")), std::vector<std::string>{expected});
}

// A minimal icon file: one 1-by-1 image of 32 bits per pixel.
std::string oneIconFile() {
  const unsigned char header[6] = {0, 0, 1, 0, 1, 0};
  unsigned char entry[16] = {1, 1, 0, 0, 1, 0, 32, 0};
  unsigned char image[48] = {40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0};
  const uint32_t imageSize = sizeof image;
  const uint32_t offset = sizeof header + sizeof entry;
  std::memcpy(entry + 8, &imageSize, 4);
  std::memcpy(entry + 12, &offset, 4);
  return std::string(reinterpret_cast<const char*>(header), sizeof header) +
         std::string(reinterpret_cast<const char*>(entry), sizeof entry) +
         std::string(reinterpret_cast<const char*>(image), sizeof image);
}

// Every function that takes a path finds what lies under the mapped folder name.
TEST_F(Names, EveryFunctionTakingAPathMapsItBack) {
  Dl_info module{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&GetTickCount), &module), 0);
  const std::string folder = temp / kOddNative;
  ASSERT_EQ(symlink(module.dli_fname, (folder + "/module.so").c_str()), 0);
  ASSERT_EQ(symlink(KZV_TRUETYPE_FONT, (folder + "/font.ttf").c_str()), 0);
  ASSERT_EQ(symlink(KZV_VERSIONED_MODULE, (folder + "/versioned").c_str()), 0);
  writeFile(folder + "/icon.ico", oneIconFile());

  struct Case {
    const char* function;
    const char* leaf;  // the entry of the folder it is given ("" for the folder itself)
    bool (*works)(const std::string& path);
  };
  const Case cases[] = {
      {"GetFileAttributesA", "inner",
       [](const std::string& path) { return GetFileAttributesA(path.c_str()) == FILE_ATTRIBUTE_NORMAL; }},
      {"GetCompressedFileSizeA", "inner",
       [](const std::string& path) { return GetCompressedFileSizeA(path.c_str(), nullptr) == 11; }},
      {"GetDiskFreeSpaceExA", "",
       [](const std::string& path) {
         ULARGE_INTEGER total;
         return GetDiskFreeSpaceExA(path.c_str(), nullptr, &total, nullptr) && total.QuadPart > 0;
       }},
      {"SHGetFileInfoA", "inner",
       [](const std::string& path) {
         SHFILEINFOA info;
         return SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, 0) != 0;
       }},
      {"ExtractIconA", "icon.ico",
       [](const std::string& path) { return ExtractIconA(nullptr, path.c_str(), UINT(-1)) != nullptr; }},
      {"AddFontResourceExA", "font.ttf",
       [](const std::string& path) {
         return AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr) > 0 &&
                RemoveFontResourceExA(path.c_str(), FR_PRIVATE, nullptr);
       }},
      {"LoadLibraryA", "module.so",
       [](const std::string& path) {
         HMODULE loaded = LoadLibraryA(path.c_str());
         return loaded != nullptr && GetProcAddress(loaded, "GetTickCount") != nullptr && FreeLibrary(loaded);
       }},
      {"GetFileVersionInfoSizeA", "versioned",
       [](const std::string& path) { return GetFileVersionInfoSizeA(path.c_str(), nullptr) > 0; }},
  };
  for (const Case& c : cases) {
    const std::string leaf = *c.leaf != '\0' ? std::string("\\") + c.leaf : std::string();
    EXPECT_TRUE(c.works(windowsPath(kOddWindows) + leaf)) << c.function;
  }
}

TEST_F(Names, FoldersTheSystemNamesAreShownMapped) {
  const std::string folder = temp / kOddNative;
  const std::string shown = temp.path() + "/" + kOddWindows;
  win32test::setShellFolder(CSIDL_PERSONAL, folder);
  char path[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path), S_OK);
  EXPECT_EQ(path, shown);
  WCHAR widePath[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, widePath), S_OK);
  EXPECT_EQ(std::u16string(widePath), widened(temp.path()) + u"/" + kOddWide);

  win32test::setWindowsDirectory(folder);
  ASSERT_EQ(GetWindowsDirectoryA(path, MAX_PATH), shown.size());
  EXPECT_EQ(path, shown);
  // What the program is shown leads back to the folder.
  EXPECT_EQ(GetFileAttributesA(path), FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
