// The desktop-shell look-up behind SHGetFileInfoA, over small trees of this machine's
// data folders: which theme's icon a name takes (the default theme, what it inherits,
// hicolor last; ~/.icons before the data folders, XDG_DATA_HOME before XDG_DATA_DIRS),
// and which type a file is (globs by name, ties settled by content, magic rules); the
// names it gives, and the record it fills.
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <shellapi.h>
#include <win32_test_graphics.h>

#include "test_support.h"

namespace {

// Each icon of the trees is one opaque colour.
constexpr DWORD kAdwaitaText = 0x102030;
constexpr DWORD kBaseText = 0x203040;
constexpr DWORD kBaseFolder = 0x304050;
constexpr DWORD kHicolorGeneric = 0x405060;  // 48 x 48 only
constexpr DWORD kHomeIconsHtml = 0x506070;
constexpr DWORD kDataDirsHtml = 0x607080;
constexpr DWORD kDataHomeNotes = 0x708090;
constexpr DWORD kAlpha = 0x8090A0;
constexpr DWORD kBeta = 0x90A0B0;
constexpr DWORD kGamma = 0xA0B0C0;
constexpr DWORD kDelta = 0xB0C0D0;
constexpr DWORD kWord = 0xE0F000;
constexpr DWORD kBaseAlpha = 0xC0D0E0;
constexpr DWORD kBaseBeta = 0xD0E0F0;

class ShellIcons : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    for (const char* folder : {"home/.icons/Adwaita/32x32/mimetypes", "data/mime", "data/icons/Adwaita/32x32/mimetypes",
                               "system/mime", "system/icons"}) {
      std::filesystem::create_directories(temp / folder);
    }
    environment.set("HOME", (temp / "home").c_str());
    environment.set("XDG_DATA_HOME", (temp / "data").c_str());
    environment.set("XDG_DATA_DIRS", (temp / "system").c_str());
    theme("system/icons/Adwaita", "Inherits=Base\n", {{"32x32/mimetypes", 32}});
    theme("system/icons/Base", "", {{"32x32/places", 32}, {"32x32/mimetypes", 32}});
    theme("system/icons/hicolor", "", {{"48x48/mimetypes", 48}});
    const struct {
      const char* file;
      int size;
      DWORD colour;
    } icons[] = {
        {"system/icons/Adwaita/32x32/mimetypes/text-plain.png", 32, kAdwaitaText},
        {"system/icons/Base/32x32/mimetypes/text-plain.png", 32, kBaseText},
        {"system/icons/Base/32x32/places/folder.png", 32, kBaseFolder},
        {"system/icons/hicolor/48x48/mimetypes/application-x-generic.png", 48, kHicolorGeneric},
        {"home/.icons/Adwaita/32x32/mimetypes/text-html.png", 32, kHomeIconsHtml},
        {"system/icons/Adwaita/32x32/mimetypes/text-html.png", 32, kDataDirsHtml},
        {"data/icons/Adwaita/32x32/mimetypes/text-x-notes.png", 32, kDataHomeNotes},
        {"system/icons/Adwaita/32x32/mimetypes/application-x-alpha.png", 32, kAlpha},
        {"system/icons/Adwaita/32x32/mimetypes/application-x-beta.png", 32, kBeta},
        {"system/icons/Adwaita/32x32/mimetypes/application-x-gamma.png", 32, kGamma},
        {"system/icons/Adwaita/32x32/mimetypes/application-x-delta.png", 32, kDelta},
        {"system/icons/Adwaita/32x32/mimetypes/application-x-word.png", 32, kWord},
    };
    for (const auto& i : icons) icon(i.file, i.size, i.colour);
    writeFile(temp / "system/mime/globs2",
              "# weight:type:pattern\n50:text/plain:*.txt\n50:text/html:*.html\n"
              "50:application/x-alpha:*.dat\n50:application/x-beta:*.dat\n");
    writeFile(temp / "data/mime/globs2", "50:text/x-notes:*.notes\n");
    // beta: "BETA" at 0; gamma: "GA" anywhere from 4 to 11; delta: "DL" at 0 and, under
    // it, a byte at 2 whose high half is F; word: the 16-bit word 0x1234 and the 32-bit
    // word 0x0A0B0C0D under mask 0xFFFF00FF, as this machine writes them, at 0 and 2.
    static const char kMagic[] =
        "MIME-Magic\0\n[60:application/x-beta]\n>0=\0\4BETA\n[50:application/x-gamma]\n>4=\0\2GA+8\n"
        "[40:application/x-delta]\n>0=\0\2DL\n1>2=\0\1\xF0&\xF0\n"
        "[30:application/x-word]\n>0=\0\2\x12\x34~2\n1>2=\0\4\x0A\x0B\x0C\x0D&\xFF\xFF\x00\xFF~4\n";
    writeFile(temp / "system/mime/magic", std::string(kMagic, sizeof kMagic - 1));
  }

  // A theme of fixed-size folders, each (path, size), and its index.
  void theme(const std::string& folder, const std::string& extra,
             const std::vector<std::pair<std::string, int>>& sizes) {
    std::string list, sections;
    for (const auto& [path, size] : sizes) {
      list += (list.empty() ? "" : ",") + path;
      sections += "\n[" + path + "]\nSize=" + std::to_string(size) + "\nType=Fixed\n";
      std::filesystem::create_directories(temp / folder + "/" + path);
    }
    writeFile(temp / folder + "/index.theme", "[Icon Theme]\n" + extra + "Directories=" + list + "\n" + sections);
  }

  void icon(const std::string& name, int size, DWORD colour) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0xFF000000 | colour);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_BGRA;
    const std::string path = temp / name;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << path;
  }

  // The colour of the shell's large icon for the path, drawn over white; nothing when the
  // shell has no icon for it.
  static std::optional<DWORD> shellIcon(const std::string& path) {
    SHFILEINFOA info{};
    if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ICON) == 0) return std::nullopt;
    const std::optional<DWORD> colour = colourOf(info.hIcon);
    if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
    return colour;
  }

  // The colour at the middle of the icon drawn 32 x 32 over white; nothing for no icon.
  static std::optional<DWORD> colourOf(HICON icon) {
    if (icon == nullptr) return std::nullopt;
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int i = 0; i < 32 * 32; ++i) pixels[i] = 0xFFFFFF;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(dc, target);
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL));
    const DWORD colour = pixels[16 * 32 + 16] & 0xFFFFFF;
    SelectObject(dc, stock);
    DeleteDC(dc);
    DeleteObject(target);
    return colour;
  }

  void TearDown() override {
    EXPECT_EQ(win32test::liveIcons(), 0u);
    EXPECT_EQ(win32test::liveGdiObjects(), 0u);
    Win32Test::TearDown();
  }

  // A data folder of its own before the others, with these MIME database files: a new folder at each call, so
  // that what the shell kept of the last one cannot answer for it.
  void useDatabase(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string folder = temp / ("database " + std::to_string(++databases_));
    std::filesystem::create_directories(folder + "/mime");
    for (const auto& [name, text] : files) writeFile(folder + "/mime/" + name, text);
    environment.set("XDG_DATA_DIRS", (folder + ":" + temp / "system").c_str());
  }

  Environment environment;

 private:
  int databases_ = 0;
};

TEST_F(ShellIcons, ThemesAreSearchedTheDefaultFirstThenWhatItInheritsThenHicolor) {
  makeFolder(temp / "folder");
  writeFile(temp / "notes.txt", "some text\n");
  writeFile(temp / "bytes", std::string("\0\1\2", 3));
  EXPECT_EQ(shellIcon(temp / "notes.txt"), kAdwaitaText) << "Adwaita before the theme it inherits";
  EXPECT_EQ(shellIcon(temp / "folder"), kBaseFolder) << "Adwaita has no folder icon; Base, which it inherits, has";
  EXPECT_EQ(shellIcon(temp / "bytes"), kHicolorGeneric) << "unknown bytes: the generic icon, only hicolor has it";
}

TEST_F(ShellIcons, HomeIconsAndTheUsersDataFolderComeFirst) {
  writeFile(temp / "page.html", "<p>\n");
  writeFile(temp / "list.notes", "one\n");
  EXPECT_EQ(shellIcon(temp / "page.html"), kHomeIconsHtml) << "~/.icons before the data folders";
  EXPECT_EQ(shellIcon(temp / "list.notes"), kDataHomeNotes) << "a type and an icon XDG_DATA_HOME alone has";
  environment.set("XDG_DATA_HOME", (temp / "elsewhere").c_str());
  EXPECT_EQ(shellIcon(temp / "list.notes"), kAdwaitaText) << "without that folder: plain text";
}

TEST_F(ShellIcons, FileTypesByNameThenByContent) {
  const struct {
    const char* name;
    std::string bytes;
    DWORD icon;
  } cases[] = {
      {"tie.dat", "BETA and more", kBeta},              // two types match the name; the content picks one
      {"other.dat", "no rule matches", kAlpha},         // nor does the content: the first by name
      {"name.txt", "BETA", kAdwaitaText},               // one type by name: the content is not asked
      {"beta", "BETA", kBeta},                          // no name: the content
      {"gamma-at-4", "1234GA", kGamma},                 // a value found at the start of a range
      {"gamma-at-11", std::string("12345678901GA"), kGamma},  // and at its end
      {"gamma-at-12", std::string("123456789012GA"), kAdwaitaText},  // past it: text
      {"delta", "DL\xF3", kDelta},                      // a child rule matching under a mask
      {"delta-child-fails", "DL\x73", kAdwaitaText},    // the parent alone is not enough
      {"word", "\x34\x12\x0D\x99\x0B\x0A", kWord},       // words in this machine's order
      {"word-stored-order", "\x12\x34\x0A\x0B\x99\x0D", kHicolorGeneric},  // unknown bytes
  };
  for (const auto& c : cases) {
    writeFile(temp / c.name, c.bytes);
    EXPECT_EQ(shellIcon(temp / c.name), c.icon) << c.name;
  }
}

// Globs of whole names, of endings and of other patterns, with and without their case counting: the highest
// weight wins, then the longest pattern.
TEST_F(ShellIcons, GlobsOfWholeNamesEndingsAndPatterns) {
  useDatabase({{"globs2",
                "50:application/x-alpha:Makefile\n50:application/x-delta:CORE:cs\n50:application/x-beta:*.C:cs\n"
                "50:application/x-gamma:README*\n50:application/x-word:*.gz\n50:application/x-delta:*.tar.gz\n"
                "60:application/x-alpha:*.Z\n50:application/x-beta:archive.Z\n"}});
  const struct {
    const char* name;
    DWORD icon;
  } cases[] = {
      {"Makefile", kAlpha},       {"makefile", kAlpha},     {"CORE", kDelta},         {"core", kAdwaitaText},
      {"prog.C", kBeta},          {"prog.c", kAdwaitaText}, {"README.first", kGamma}, {"readme.first", kGamma},
      {"a.gz", kWord},            {"a.tar.gz", kDelta},     {"A.TAR.GZ", kDelta},     {"archive.Z", kAlpha},
      {"x.Makefile", kAdwaitaText},
  };
  for (const auto& c : cases) {
    writeFile(temp / c.name, "some text");
    EXPECT_EQ(shellIcon(temp / c.name), c.icon) << c.name;
    ASSERT_EQ(std::remove((temp / c.name).c_str()), 0);
  }
}

// One rule: "[indent]>offset=LLvalue[extra]\n", LL the value's length in two big-endian bytes.
std::string magicRule(const std::string& indent, const std::string& offset, const std::string& value,
                      const std::string& extra = "") {
  return indent + ">" + offset + "=" + static_cast<char>(value.size() >> 8) + static_cast<char>(value.size()) +
         value + extra + "\n";
}

// A magic file of the header, the sections given, and a last one that tells "DL" files as delta.
std::string magicFile(const std::string& sections) {
  return std::string("MIME-Magic\0\n", 12) + sections + "[40:application/x-delta]\n" + magicRule("", "0", "DL");
}

// Offsets and ranges that reach past 4 GiB, and numbers that do not fit 32 bits: a value that cannot lie inside
// the file's first bytes is not found there, a rule with a number that cannot be read is passed over (with the
// rules nested in it), and the sections after it are kept.
TEST_F(ShellIcons, MagicNumbersThatDoNotFit) {
  const std::string xy("\0\0XY", 4);
  const struct {
    const char* what;
    std::string rules;  // of the beta section
    std::string bytes;
    DWORD icon;
  } cases[] = {
      // Two bytes before the file's first would be "\0\0" if the end of the value wrapped round to 2.
      {"a value ending past 4 GiB", magicRule("", "4294967294", xy), "XY", kAdwaitaText},
      {"the same, the file's bytes on the heap", magicRule("", "4294967294", xy), "XY" + std::string(40, 'z'),
       kAdwaitaText},
      {"a range ending past 4 GiB", magicRule("", "4", "GA", "+4294967295"), "1234567890GA", kBeta},
      {"the largest offset", magicRule("", "4294967295", "GA"), "GA", kAdwaitaText},
      {"an offset past 32 bits", magicRule("", "4294967298", "GA"), "12GA", kAdwaitaText},
      {"a range past 32 bits", magicRule("", "0", "GA", "+4294967299"), "12GA", kAdwaitaText},
      {"a word size past 32 bits", magicRule("", "0", "GA", "~4294967297"), "GA", kAdwaitaText},
      {"an indent past 32 bits", magicRule("", "0", "NO") + magicRule("4294967296", "0", "GA"), "GA",
       kAdwaitaText},
      {"an offset of many digits", magicRule("", "18446744073709551618", "GA"), "12GA", kAdwaitaText},
      {"no offset", magicRule("", "", "GA"), "GA", kAdwaitaText},
      {"the rules nested in one passed over go with it",
       magicRule("", "4294967298", "GA") + magicRule("1", "0", "12"), "12GA", kAdwaitaText},
      {"the rule after them is kept",
       magicRule("", "4294967298", "GA") + magicRule("1", "0", "12") + magicRule("", "0", "12"), "12GA", kBeta},
      {"a line ending in what this reader does not know is passed over",
       magicRule("", "0", "12", "!unknown") + magicRule("", "2", "GA"), "12xx", kAdwaitaText},
      {"the rule after it is kept", magicRule("", "0", "12", "!unknown") + magicRule("", "2", "GA"), "12GA", kBeta},
  };
  ASSERT_EQ(std::remove((temp / "system/mime/magic").c_str()), 0);
  for (const auto& c : cases) {
    useDatabase({{"magic", magicFile("[60:application/x-beta]\n" + c.rules)}});
    writeFile(temp / "sample", c.bytes);
    EXPECT_EQ(shellIcon(temp / "sample"), c.icon) << c.what;
    writeFile(temp / "delta", "DL");
    EXPECT_EQ(shellIcon(temp / "delta"), kDelta) << c.what << ": the section after it";
  }
}

// A priority or a weight that does not fit 32 bits passes its section or glob over.
TEST_F(ShellIcons, PrioritiesAndWeightsThatDoNotFit) {
  ASSERT_EQ(std::remove((temp / "system/mime/magic").c_str()), 0);
  useDatabase({{"magic", magicFile("[4294967356:application/x-beta]\n" + magicRule("", "0", "GA") +
                                   "[30:application/x-gamma]\n" + magicRule("", "0", "GA"))},
               {"globs2", "4294967346:application/x-beta:*.dat\n50:application/x-alpha:*.dat\n"}});
  writeFile(temp / "sample", "GA");
  EXPECT_EQ(shellIcon(temp / "sample"), kGamma);
  writeFile(temp / "sample.dat", "no rule matches");
  EXPECT_EQ(shellIcon(temp / "sample.dat"), kAlpha);
}

// A rule with rules nested in it matches when one of those does too, whichever of them it is.
TEST_F(ShellIcons, MagicRulesNestedInEachOther) {
  ASSERT_EQ(std::remove((temp / "system/mime/magic").c_str()), 0);
  useDatabase({{"magic", magicFile("[60:application/x-beta]\n" + magicRule("", "0", "A") + magicRule("1", "1", "B") +
                                   magicRule("2", "2", "C") + magicRule("1", "1", "D") + magicRule("", "0", "E") +
                                   magicRule("1", "1", "F"))}});
  const struct {
    const char* bytes;
    DWORD icon;
  } cases[] = {{"ABC", kBeta},       {"ABx", kAdwaitaText}, {"ADx", kBeta}, {"EF", kBeta},
               {"EB", kAdwaitaText}, {"A", kAdwaitaText},   {"AF", kAdwaitaText}};
  for (const auto& c : cases) {
    writeFile(temp / "sample", c.bytes);
    EXPECT_EQ(shellIcon(temp / "sample"), c.icon) << c.bytes;
  }
}

// Rules nested a hundred thousand levels deep, each in the one before: the deepest decides.
TEST_F(ShellIcons, DeeplyNestedMagicRules) {
  constexpr int kLevels = 100000;
  std::string rules;
  for (int level = 0; level < kLevels; ++level) rules += magicRule(level == 0 ? "" : std::to_string(level), "0", "D");
  rules += magicRule(std::to_string(kLevels), "1", "E");
  ASSERT_EQ(std::remove((temp / "system/mime/magic").c_str()), 0);
  useDatabase({{"magic", magicFile("[60:application/x-beta]\n" + rules)}});
  writeFile(temp / "matching", "DE");
  writeFile(temp / "the deepest fails", "DD");
  EXPECT_EQ(shellIcon(temp / "matching"), kBeta);
  EXPECT_EQ(shellIcon(temp / "the deepest fails"), kAdwaitaText);
}

// Sizes and thresholds of an index.theme that do not fit: the folder that claims them is not picked for them.
TEST_F(ShellIcons, ThemeFolderSizesThatDoNotFit) {
  constexpr DWORD kOdd = 0x123456, kNear = 0x654321;
  const struct {
    const char* keys;  // of the odd folder
  } cases[] = {
      {"Size=40\nThreshold=-2147483648\n"},
      {"Size=1\nThreshold=-2147483648\n"},
      {"Size=2147483647\n"},
      {"Size=4294967328\n"},  // 32 past 2^32
      {"Size=48\nThreshold=4294967312\n"},
      {"Size=64\nType=Scalable\nMinSize=-2147483648\nMaxSize=64\n"},
  };
  makeFolder(temp / "system/icons/Adwaita/odd");
  makeFolder(temp / "system/icons/Adwaita/36x36");
  icon("system/icons/Adwaita/odd/text-plain.png", 32, kOdd);
  icon("system/icons/Adwaita/36x36/text-plain.png", 36, kNear);
  writeFile(temp / "notes.txt", "some text\n");
  for (const auto& c : cases) {
    writeFile(temp / "system/icons/Adwaita/index.theme",
              std::string("[Icon Theme]\nInherits=Base\nDirectories=odd,36x36\n\n[odd]\n") + c.keys +
                  "\n[36x36]\nSize=36\nType=Fixed\n");
    EXPECT_EQ(shellIcon(temp / "notes.txt"), kNear) << c.keys;
  }
}

// The shell keeps its database, themes and decoded icons between calls, and reads again what changed, however
// soon after the last call: a file rewritten in place or replaced, one that appears or goes, an icon redrawn.
TEST_F(ShellIcons, WhatTheShellKeepsIsReadAgainWhenItsFilesChange) {
  constexpr DWORD kRedrawn = 0x13579B;
  const std::string globs = temp / "system/mime/globs2", userMagic = temp / "data/mime/magic";
  const std::string adwaita = temp / "system/icons/Adwaita";
  writeFile(temp / "notes.txt", "MAGIC words");
  makeFolder(temp / "folder");
  const struct {
    const char* change;
    std::function<void()> make;
    std::string path;
    DWORD icon;
  } steps[] = {
      {"as it was", [] {}, temp / "notes.txt", kAdwaitaText},
      {"a folder as it was", [] {}, temp / "folder", kBaseFolder},
      {"globs rewritten in place", [&] { writeFile(globs, "50:application/x-alpha:*.txt\n"); }, temp / "notes.txt",
       kAlpha},
      {"globs replaced",
       [&] {
         writeFile(globs + ".new", "50:application/x-beta:*.txt\n");
         ASSERT_EQ(std::rename((globs + ".new").c_str(), globs.c_str()), 0);
       },
       temp / "notes.txt", kBeta},
      {"globs removed", [&] { ASSERT_EQ(std::remove(globs.c_str()), 0); }, temp / "notes.txt", kAdwaitaText},
      {"magic where there was none",
       [&] { writeFile(userMagic, magicFile("[60:application/x-gamma]\n" + magicRule("", "0", "MAGIC"))); },
       temp / "notes.txt", kGamma},
      {"magic removed", [&] { ASSERT_EQ(std::remove(userMagic.c_str()), 0); }, temp / "notes.txt", kAdwaitaText},
      {"an icon redrawn", [&] { icon("system/icons/Adwaita/32x32/mimetypes/text-plain.png", 32, kRedrawn); },
       temp / "notes.txt", kRedrawn},
      {"an icon added to a theme searched first",
       [&] { icon("system/icons/Adwaita/32x32/mimetypes/folder.png", 32, kGamma); }, temp / "folder", kGamma},
      {"a theme's folders changed",
       [&] { writeFile(adwaita + "/index.theme", "[Icon Theme]\nInherits=Base\nDirectories=\n"); },
       temp / "notes.txt", kBaseText},
  };
  for (const auto& step : steps) {
    step.make();
    EXPECT_EQ(shellIcon(step.path), step.icon) << step.change;
  }
}

TEST_F(ShellIcons, AnIconFileThatCannotBeOneIsPassedOver) {
  icon("system/icons/Base/32x32/mimetypes/application-x-alpha.png", 32, kBaseAlpha);
  icon("system/icons/Base/32x32/mimetypes/application-x-beta.png", 32, kBaseBeta);
  writeFile(temp / "other.dat", "alpha by name");
  writeFile(temp / "beta", "BETA");
  // A pipe no one writes to, where Adwaita's alpha icon was: reading it would wait for ever.
  const std::string alpha = temp / "system/icons/Adwaita/32x32/mimetypes/application-x-alpha.png";
  ASSERT_EQ(std::remove(alpha.c_str()), 0);
  ASSERT_EQ(mkfifo(alpha.c_str(), 0600), 0);
  EXPECT_EQ(shellIcon(temp / "other.dat"), kBaseAlpha);
  // Adwaita's beta icon, padded to the largest PNG read and past it.
  const std::string beta = temp / "system/icons/Adwaita/32x32/mimetypes/application-x-beta.png";
  for (const auto& [length, icon] : {std::pair{off_t{4} << 20, kBeta}, std::pair{(off_t{4} << 20) + 1, kBaseBeta}}) {
    ASSERT_EQ(truncate(beta.c_str(), length), 0);
    EXPECT_EQ(shellIcon(temp / "beta"), icon) << length << " bytes";
  }
}

TEST_F(ShellIcons, AnOpenFolderHasTheOpenFolderIconWhereTheThemeHasOne) {
  constexpr DWORD kOpenFolder = 0x11AA22;
  makeFolder(temp / "folder");
  const auto iconOf = [](const std::string& path, UINT flags) -> std::optional<DWORD> {
    SHFILEINFOA info{};
    if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | flags) == 0) return std::nullopt;
    const std::optional<DWORD> colour = colourOf(info.hIcon);
    if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
    return colour;
  };
  EXPECT_EQ(iconOf(temp / "folder", SHGFI_OPENICON), kBaseFolder) << "no open icon: the folder's";
  icon("system/icons/Base/32x32/places/folder-open.png", 32, kOpenFolder);
  EXPECT_EQ(iconOf(temp / "folder", SHGFI_OPENICON), kOpenFolder);
  EXPECT_EQ(iconOf(temp / "folder", 0), kBaseFolder);
  EXPECT_EQ(iconOf(temp / "folder", SHGFI_SHELLICONSIZE), kBaseFolder);
}

TEST_F(ShellIcons, NamesAndTypeNames) {
  makeFolder(temp / "folder");
  const struct {
    std::string path;
    const char* name;
    const char* type;  // as Windows names a type no program registered
  } cases[] = {
      {temp / "folder", "folder", "File folder"},
      {temp / "notes.txt", "notes.txt", "TXT File"},
      {temp / "archive.tar.gz", "archive.tar.gz", "GZ File"},
      {temp / "README", "README", "File"},
      {temp / ".profile", ".profile", "File"},
      {temp / "dot.", "dot.", "File"},
      {temp / "folder/../notes.txt", "notes.txt", "TXT File"},
      {"/", "/", "File folder"},
  };
  for (const auto& c : cases) {
    if (c.path != "/" && c.path != temp / "folder") writeFile(c.path, "x");
    SHFILEINFOA info{};
    ASSERT_EQ(SHGetFileInfoA(c.path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_TYPENAME), 1u) << c.path;
    EXPECT_STREQ(info.szDisplayName, c.name) << c.path;
    EXPECT_STREQ(info.szTypeName, c.type) << c.path;
  }
  // A type name that does not fit is cut short.
  const std::string longName = temp / ("x." + std::string(100, 'e'));
  writeFile(longName, "x");
  SHFILEINFOA info{};
  ASSERT_EQ(SHGetFileInfoA(longName.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME), 1u);
  EXPECT_EQ(std::string(info.szTypeName), std::string(79, 'E'));
}

// The record gets no more bytes than the caller says it has, and no icon is made that
// would not fit in it.
TEST_F(ShellIcons, TheRecordGetsNoMoreThanItsSize) {
  writeFile(temp / "notes.txt", "text");
  const std::string path = temp / "notes.txt";
  for (UINT size : {0u, 3u, 4u, 12u, 100u, 352u, 400u}) {
    unsigned char record[400];
    std::memset(record, 0xCC, sizeof record);
    auto* info = reinterpret_cast<SHFILEINFOA*>(record);
    ASSERT_EQ(SHGetFileInfoA(path.c_str(), 0, info, size, SHGFI_ICON | SHGFI_DISPLAYNAME), 1u) << size;
    const size_t written = std::min<size_t>(size, sizeof(SHFILEINFOA));
    EXPECT_EQ(std::count(record + written, record + sizeof record, 0xCC), static_cast<long>(sizeof record - written))
        << size << " bytes said";
    if (size >= 4) {
      EXPECT_EQ(colourOf(info->hIcon), kAdwaitaText) << size;
      DestroyIcon(info->hIcon);
    }
    if (size >= sizeof(SHFILEINFOA)) {
      EXPECT_STREQ(info->szDisplayName, "notes.txt");
    }
    EXPECT_EQ(win32test::liveIcons(), 0u) << size;
  }
}

TEST_F(ShellIcons, FlagsThisShellCannotAnswerFail) {
  writeFile(temp / "notes.txt", "text");
  const std::string path = temp / "notes.txt";
  // The attributes, the icon's location, the system image list's index, a PIDL for a path.
  for (UINT flags : {0x800u, 0x1000u, 0x4000u, 0x8u | SHGFI_ICON}) {
    SHFILEINFOA info{};
    SetLastError(0);
    EXPECT_EQ(SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, flags), 0u) << flags;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED)) << flags;
    EXPECT_EQ(info.hIcon, nullptr);
  }
}

}  // namespace
