// The shell's icons: SHGetFileInfoA's small and large icons of a file and a folder, with
// their names when asked, none for a missing path, the current folder's for ""; ExtractIconA's
// one icon of an .ico file, at the system icon size, drawn with its image's own mask.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conformance.h"

namespace {

// The width of an icon's image; 0 for no icon.
LONG iconWidth(HICON icon) {
  ICONINFO parts{};
  if (icon == nullptr || !GetIconInfo(icon, &parts)) return 0;
  BITMAP image{};
  GetObjectA(parts.hbmColor != nullptr ? parts.hbmColor : parts.hbmMask, sizeof image, &image);
  DeleteObject(parts.hbmColor);
  DeleteObject(parts.hbmMask);
  return image.bmWidth;
}

// An icon file of one 16 x 16 image of 32 bits, every pixel opaque green.
std::string iconFile(kzv::TempTree& folder) {
  std::string bytes("\0\0\1\0\1\0", 6);
  const unsigned imageSize = 40 + 16 * 16 * 4 + 16 * 4;
  const unsigned char entry[16] = {
      16, 16, 0,  0, 1, 0, 32, 0, static_cast<unsigned char>(imageSize), static_cast<unsigned char>(imageSize >> 8),
      0,  0,  22, 0, 0, 0};
  bytes.append(reinterpret_cast<const char*>(entry), 16);
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 16, 32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
  for (int i = 0; i < 256; ++i) bytes.append("\0\xFF\0\xFF", 4);
  bytes.append(16 * 4, '\0');
  return folder.write("kzv-icons-conformance.ico", bytes);
}

void put16(std::string& out, unsigned v) { out.append({static_cast<char>(v), static_cast<char>(v >> 8)}); }
void put32(std::string& out, unsigned v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// An icon file of two 24-bit images, 16 x 16 and 32 x 32, grey all over, each mask
// showing the background on the right half.
std::string maskedIconFile(kzv::TempTree& folder) {
  std::string directory, images;
  put16(directory, 0);
  put16(directory, 1);
  put16(directory, 2);
  for (unsigned size : {16u, 32u}) {
    std::string image;
    const BITMAPINFOHEADER header{
        sizeof(BITMAPINFOHEADER), static_cast<LONG>(size), static_cast<LONG>(size * 2), 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    image.append(reinterpret_cast<const char*>(&header), sizeof header);
    const unsigned maskStride = (size + 31) / 32 * 4;
    image.append(size * size * 3, '\x80');  // rows of whole 32-bit words already
    for (unsigned y = 0; y < size; ++y) {
      std::string row(maskStride, '\0');
      for (unsigned x = size / 2; x < size; ++x) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      image += row;
    }
    directory.append({static_cast<char>(size), static_cast<char>(size), 0, 0});
    put16(directory, 1);
    put16(directory, 24);
    put32(directory, static_cast<unsigned>(image.size()));
    put32(directory, 6 + 2 * 16 + static_cast<unsigned>(images.size()));
    images += image;
  }
  return folder.write("masked.ico", directory + images);
}

// The colours of row 10 at the given columns after drawing the icon at (0, 0) into a white
// 40 x 40 bitmap: with DrawIcon for flags 0, else with DrawIconEx at the icon's own size.
std::vector<DWORD> drawnOnWhite(HICON icon, UINT flags, const std::vector<int>& columns) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (target == nullptr) return {};
  auto* pixels = static_cast<DWORD*>(bits);
  for (int i = 0; i < 40 * 40; ++i) pixels[i] = 0x00FFFFFF;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ stock = SelectObject(dc, target);
  const BOOL ok = flags == 0 ? DrawIcon(dc, 0, 0, icon) : DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, flags);
  EXPECT_TRUE(ok) << "flags " << flags << ", error " << GetLastError();
  GdiFlush();
  std::vector<DWORD> seen;
  for (int x : columns) seen.push_back(pixels[10 * 40 + x] & 0x00FFFFFF);
  SelectObject(dc, stock);
  DeleteDC(dc);
  DeleteObject(target);
  return seen;
}

TEST(ShellIcons, SmallAndLargeIconsOfAFileAndAFolder) {
  kzv::TempTree folder;
  const std::string text = folder.write("kzv-icons-conformance.txt", "some text\n");
  for (const std::string& path : {text, folder.path()}) {
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOA info{};
      EXPECT_NE(SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | size), 0u) << path;
      EXPECT_EQ(iconWidth(info.hIcon), size == SHGFI_SMALLICON ? 16 : 32) << path;
      if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
    }
  }
}

TEST(ShellIcons, AMissingPathHasNoFileInformation) {
  kzv::TempTree folder;
  const struct {
    std::string path;
    UINT flags;
  } cases[] = {
      {folder / "no such file.txt", SHGFI_ICON},
      {folder / "no such file.txt", SHGFI_ICON | SHGFI_SMALLICON},
      {folder / "no such file.txt", 0},
      {folder / "no such folder" + "\\notes.txt", SHGFI_ICON},
  };
  for (const auto& c : cases) {
    SHFILEINFOA info{};
    EXPECT_EQ(SHGetFileInfoA(c.path.c_str(), 0, &info, sizeof info, c.flags), 0u) << c.path << ", flags " << c.flags;
    if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
  }
}

// Windows hands out no icon for a path it does not find; Wine leaves an icon handle in the record.
TEST(ShellIcons, LINUX_ONLY(AMissingPathGetsNoIcon)) {
  kzv::TempTree folder;
  const std::string missing = folder / "no such file.txt";
  SHFILEINFOA info{};
  EXPECT_EQ(SHGetFileInfoA(missing.c_str(), 0, &info, sizeof info, SHGFI_ICON), 0u);
  EXPECT_EQ(info.hIcon, nullptr);
}

TEST(ShellIcons, TheNameAndTypeNameComeWithTheIconWhenAsked) {
  kzv::TempTree folder;
  const std::string text = folder.write("notes.txt", "some text\n");
  folder.folder("sub");
  const std::string sub = folder / "sub";
  SHFILEINFOA info{};
  ASSERT_NE(SHGetFileInfoA(text.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_DISPLAYNAME), 0u)
      << "error " << GetLastError();
  EXPECT_EQ(std::string(info.szDisplayName).rfind("notes", 0), 0u) << info.szDisplayName;
  EXPECT_EQ(iconWidth(info.hIcon), 32);
  if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
  // The name shown may hide a known extension, as Windows does by default.
  for (const auto& [path, shown] : {std::pair{text, "notes"}, std::pair{sub, "sub"}}) {
    info = SHFILEINFOA{};
    EXPECT_NE(SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_TYPENAME), 0u) << path;
    EXPECT_EQ(std::string(info.szDisplayName).rfind(shown, 0), 0u) << info.szDisplayName;
    EXPECT_NE(info.szTypeName[0], '\0') << path;
    EXPECT_EQ(info.hIcon, nullptr) << "no icon unless asked for";
    EXPECT_NE(SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, 0), 0u) << path << ": nothing asked, but known";
  }
  for (UINT modifier : {UINT{SHGFI_OPENICON}, UINT{SHGFI_SHELLICONSIZE}}) {
    info = SHFILEINFOA{};
    EXPECT_NE(SHGetFileInfoA(sub.c_str(), 0, &info, sizeof info, SHGFI_ICON | modifier), 0u) << modifier;
    EXPECT_EQ(iconWidth(info.hIcon), 32) << modifier;
    if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
  }
}

TEST(ShellIcons, TheEmptyPathIsTheCurrentFolder) {
  SHFILEINFOA info{};
  ASSERT_NE(SHGetFileInfoA("", 0, &info, sizeof info, SHGFI_ICON | SHGFI_DISPLAYNAME), 0u)
      << "error " << GetLastError();
  EXPECT_EQ(std::string(info.szDisplayName), std::filesystem::current_path().filename().string());
  EXPECT_EQ(iconWidth(info.hIcon), 32);
  if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
}

// The record's size is not what the answer depends on.
TEST(ShellIcons, ANamedPathIsKnownWhateverTheRecordSize) {
  kzv::TempTree folder;
  const std::string text = folder.write("notes.txt", "some text\n");
  SHFILEINFOA info{};
  EXPECT_NE(SHGetFileInfoA(text.c_str(), 0, &info, 0, SHGFI_ICON), 0u) << "error " << GetLastError();
  if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
}

TEST(ShellIcons, AnIconFileHoldsOneIconAtTheSystemIconSize) {
  kzv::TempTree folder;
  const std::string icon = iconFile(folder);
  const std::string text = folder.write("kzv-icons-conformance.txt", "no icon here\n");
  EXPECT_EQ(ExtractIconA(nullptr, icon.c_str(), 0xFFFFFFFF), reinterpret_cast<HICON>(1)) << "how many icons";
  HICON first = ExtractIconA(nullptr, icon.c_str(), 0);
  EXPECT_EQ(iconWidth(first), 32);
  if (first != nullptr) DestroyIcon(first);
  EXPECT_EQ(ExtractIconA(nullptr, icon.c_str(), 1), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, text.c_str(), 0), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, text.c_str(), 0xFFFFFFFF), nullptr);
}

// How many icons a file holds and its first one, for files that hold none or are cut short.
TEST(ShellIcons, FilesWithoutIconsAndIconFilesCutShort) {
  kzv::TempTree folder;
  const std::string entry("\x10\x10\0\0\1\0\x20\0\x28\x04\0\0\x16\0\0\0", 16);  // one 16 x 16 image at 22
  folder.folder("folder.ico");
  const struct {
    std::string path;
    bool counted;  // index -1 answers 1: an icon file
  } cases[] = {
      {folder / "missing.ico", false},
      {folder / "folder.ico", false},
      {folder.write("empty.ico"), false},
      {folder.write("short.ico", std::string("\0\0\1", 3)), false},
      {folder.write("no images.ico", std::string("\0\0\1\0\0\0", 6)), false},
      {folder.write("cursor.cur", std::string("\0\0\2\0\1\0", 6) + entry), false},
      {folder.write("header only.ico", std::string("\0\0\1\0\1\0", 6)), true},
      {folder.write("two, header only.ico", std::string("\0\0\1\0\2\0", 6)), true},
      {folder.write("image missing.ico", std::string("\0\0\1\0\1\0", 6) + entry), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractIconA(nullptr, c.path.c_str(), 0xFFFFFFFF), reinterpret_cast<HICON>(c.counted ? 1 : 0)) << c.path;
    for (UINT index : {0u, 1u}) {
      HICON icon = ExtractIconA(nullptr, c.path.c_str(), index);
      EXPECT_EQ(icon, nullptr) << c.path << ", icon " << index;
      if (reinterpret_cast<UINT_PTR>(icon) > 1) DestroyIcon(icon);
    }
  }
}

TEST(ShellIcons, AnIconFileImageIsDrawnWithItsOwnMask) {
  kzv::TempTree folder;
  const std::string path = maskedIconFile(folder);
  EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 0xFFFFFFFF), reinterpret_cast<HICON>(1)) << "two images, one icon";
  EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 1), nullptr);
  HICON icon = ExtractIconA(nullptr, path.c_str(), 0);
  ASSERT_NE(icon, nullptr) << "error " << GetLastError();
  const std::vector<int> columns{0, 15, 16, 31, 32};
  constexpr DWORD kGrey = 0x808080, kInverted = 0xFFFFFF ^ 0x808080;
  // Where the mask shows the background, the image's colour inverts it.
  EXPECT_EQ(drawnOnWhite(icon, 0, columns), (std::vector<DWORD>{kGrey, kGrey, kInverted, kInverted, 0xFFFFFF}));
  EXPECT_EQ(drawnOnWhite(icon, DI_NORMAL, columns), (std::vector<DWORD>{kGrey, kGrey, kInverted, kInverted, 0xFFFFFF}));
  EXPECT_EQ(drawnOnWhite(icon, DI_IMAGE, columns), (std::vector<DWORD>{kGrey, kGrey, kGrey, kGrey, 0xFFFFFF}));
  EXPECT_EQ(drawnOnWhite(icon, DI_MASK, columns), (std::vector<DWORD>{0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));
  EXPECT_TRUE(DestroyIcon(icon));
}

}  // namespace
