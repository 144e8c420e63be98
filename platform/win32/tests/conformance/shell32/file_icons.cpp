// The shell's icons: SHGetFileInfoA's small and large icons of a file and a folder, none
// for a missing path; ExtractIconA's one icon of an .ico file, at the system icon size.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "../conformance.h"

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

std::string writeFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  if (FILE* file = std::fopen(path.string().c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path.string();
}

// An icon file of one 16 x 16 image of 32 bits, every pixel opaque green.
std::string iconFile() {
  std::string bytes("\0\0\1\0\1\0", 6);
  const unsigned imageSize = 40 + 16 * 16 * 4 + 16 * 4;
  const unsigned char entry[16] = {16, 16, 0, 0, 1, 0, 32, 0, static_cast<unsigned char>(imageSize), static_cast<unsigned char>(imageSize >> 8), 0, 0, 22, 0, 0, 0};
  bytes.append(reinterpret_cast<const char*>(entry), 16);
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 16, 32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
  for (int i = 0; i < 256; ++i) bytes.append("\0\xFF\0\xFF", 4);
  bytes.append(16 * 4, '\0');
  return writeFile("kzv-icons-conformance.ico", bytes);
}

TEST(ShellIcons, SmallAndLargeIconsOfAFileAndAFolder) {
  const std::string text = writeFile("kzv-icons-conformance.txt", "some text\n");
  const std::string folder = std::filesystem::temp_directory_path().string();
  for (const std::string& path : {text, folder}) {
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOA info{};
      EXPECT_NE(SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | size), 0u) << path;
      EXPECT_EQ(iconWidth(info.hIcon), size == SHGFI_SMALLICON ? 16 : 32) << path;
      if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
    }
  }
  std::remove(text.c_str());
}

TEST(ShellIcons, AMissingPathHasNoFileInformation) {
  const std::string missing = (std::filesystem::temp_directory_path() / "kzv-no-such-file.txt").string();
  SHFILEINFOA info{};
  EXPECT_EQ(SHGetFileInfoA(missing.c_str(), 0, &info, sizeof info, SHGFI_ICON), 0u);
}

TEST(ShellIcons, AnIconFileHoldsOneIconAtTheSystemIconSize) {
  const std::string icon = iconFile();
  const std::string text = writeFile("kzv-icons-conformance.txt", "no icon here\n");
  EXPECT_EQ(ExtractIconA(nullptr, icon.c_str(), 0xFFFFFFFF), reinterpret_cast<HICON>(1)) << "how many icons";
  HICON first = ExtractIconA(nullptr, icon.c_str(), 0);
  EXPECT_EQ(iconWidth(first), 32);
  if (first != nullptr) DestroyIcon(first);
  EXPECT_EQ(ExtractIconA(nullptr, icon.c_str(), 1), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, text.c_str(), 0), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, text.c_str(), 0xFFFFFFFF), nullptr);
  std::remove(icon.c_str());
  std::remove(text.c_str());
}

}  // namespace
