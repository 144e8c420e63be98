// The font resources of the substitute: activations counted per file, private and
// system-wide apart, and the failure control.
#include <string>

#include <wingdi.h>
#include <win32_test_fonts.h>

#include "test_support.h"

namespace {

using FontResources = Win32Test;

const std::string kFont = KZV_TRUETYPE_FONT;

TEST_F(FontResources, ActivationsAreCountedPerFileAndKind) {
  EXPECT_EQ(AddFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr), 1);
  EXPECT_EQ(AddFontResourceExA(kFont.c_str(), FR_PRIVATE | FR_NOT_ENUM, nullptr), 1);
  EXPECT_EQ(AddFontResourceExA(kFont.c_str(), 0, nullptr), 1);
  EXPECT_EQ(win32test::fontActivations(kFont, true), 2u);
  EXPECT_EQ(win32test::fontActivations(kFont, false), 1u);
  EXPECT_EQ(win32test::activeFontFiles(true), 1u);

  // A private activation is not taken away by a system-wide removal, and the other way round.
  EXPECT_TRUE(RemoveFontResourceExA(kFont.c_str(), 0, nullptr));
  EXPECT_FALSE(RemoveFontResourceExA(kFont.c_str(), 0, nullptr));
  EXPECT_EQ(win32test::fontActivations(kFont, true), 2u);
  EXPECT_EQ(win32test::activeFontFiles(false), 0u);

  // The same file however its path is spelt.
  std::string windowsSpelling = kFont;
  for (char& c : windowsSpelling) c = c == '/' ? '\\' : c;
  EXPECT_TRUE(RemoveFontResourceExA(windowsSpelling.c_str(), FR_PRIVATE, nullptr));
  EXPECT_EQ(win32test::fontActivations(kFont, true), 1u);

  win32test::reset();
  EXPECT_EQ(win32test::activeFontFiles(true), 0u);
}

TEST_F(FontResources, FilesWithoutFontsAddNothing) {
  writeFile(temp / "notes.txt", "plain text, no font here\n");
  struct Case {
    std::string path;
    DWORD error;
  };
  const Case cases[] = {
      {temp / "notes.txt", ERROR_INVALID_DATA},
      {temp / "missing.ttf", ERROR_FILE_NOT_FOUND},
      {temp.path(), ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(AddFontResourceExA(c.path.c_str(), FR_PRIVATE, nullptr), 0) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  EXPECT_EQ(win32test::activeFontFiles(true), 0u);
}

TEST_F(FontResources, FailureControlAndRemovableExports) {
  for (const char* call : {"AddFontResourceExA", "RemoveFontResourceExA"}) {
    win32test::failEveryCall(call, ERROR_ACCESS_DENIED);
  }
  SetLastError(0);
  EXPECT_EQ(AddFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(RemoveFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr));
  for (const char* call : {"AddFontResourceExA", "RemoveFontResourceExA"}) win32test::failCall(call, 0);
  EXPECT_EQ(AddFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr), 1);
  EXPECT_TRUE(RemoveFontResourceExA(kFont.c_str(), FR_PRIVATE, nullptr));

  HMODULE gdi32 = LoadLibraryA("Gdi32");
  ASSERT_TRUE(win32test::removeExport("Gdi32", "AddFontResourceExA"));
  EXPECT_EQ(GetProcAddress(gdi32, "AddFontResourceExA"), nullptr);
  EXPECT_NE(GetProcAddress(gdi32, "RemoveFontResourceExA"), nullptr);
}

}  // namespace
