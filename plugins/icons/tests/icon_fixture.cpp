#include "icon_fixture.h"

#include <png.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace icons_test {

namespace {

void writeText(const std::string& path, const std::string& text) {
  // Binary mode keeps line ends and zero bytes as given. The stream is a temporary, so the file is
  // closed and complete when the statement ends.
  std::ofstream(path, std::ios::binary) << text;
}

void writePng(const std::string& path, int size, const std::vector<uint32_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr))
    ADD_FAILURE() << "cannot write " << path;
}

// A size x size PNG of `color`, opaque on the left half, transparent on the right.
void writeHalfIcon(const std::string& path, int size, uint32_t color) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) pixels[static_cast<size_t>(y) * size + x] = x < size / 2 ? 0xFF000000 | color : 0;
  }
  writePng(path, size, pixels);
}

// Low byte first, the order the icon file format uses.
void put16(std::string& out, uint32_t v) { out.append({static_cast<char>(v), static_cast<char>(v >> 8)}); }
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// An icon file of two images stored as DIBs without alpha values: 16 x 16 black and 32 x
// 32 grey, each filling its square, its mask showing the background on the right half.
void writeIconFile(const std::string& path) {
  std::string images, directory;
  put16(directory, 0);
  put16(directory, 1);
  put16(directory, 2);
  const uint32_t firstImage = 6 + 2 * 16;
  for (uint32_t size : {16u, 32u}) {
    std::string image;
    put32(image, 40);
    put32(image, size);
    put32(image, size * 2);
    put16(image, 1);
    put16(image, 24);
    for (int i = 0; i < 6; ++i) put32(image, 0);
    const uint32_t color = size == 32 ? kStoredIcon : kBlack;
    const uint32_t imageStride = (size * 3 + 3) / 4 * 4, maskStride = (size + 31) / 32 * 4;
    for (uint32_t y = 0; y < size; ++y) {
      std::string row;
      for (uint32_t x = 0; x < size; ++x)
        row.append({static_cast<char>(color), static_cast<char>(color >> 8), static_cast<char>(color >> 16)});
      row.resize(imageStride, '\0');
      image += row;
    }
    for (uint32_t y = 0; y < size; ++y) {
      std::string row(maskStride, '\0');
      for (uint32_t x = size / 2; x < size; ++x) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      image += row;
    }
    directory.append({static_cast<char>(size), static_cast<char>(size), 0, 0});
    put16(directory, 1);
    put16(directory, 24);
    put32(directory, static_cast<uint32_t>(image.size()));
    put32(directory, firstImage + static_cast<uint32_t>(images.size()));
    images += image;
  }
  writeText(path, directory + images);
}

std::string saved(const char* name) {
  // getenv answers null for an unset variable, which is kept as an empty string; restore turns
  // that back into unset.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void restore(const char* name, const std::string& value) {
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
}

}  // namespace

std::vector<uint32_t> Row(rbhost::Host& host, const rbhost::ObjectRef& picture, int32_t y,
                          const std::vector<int32_t>& columns) {
  std::vector<uint32_t> colours;
  for (int32_t x : columns) colours.push_back(host.picturePixel(picture, x, y));
  return colours;
}

void IconTest::SetUp() {
  tree_ = std::make_unique<kzv::TempTree>();
  kzv::TempTree& tree = *tree_;
  tree.folder("data/mime").folder("data/icons/Adwaita/16x16/places").folder("data/icons/Adwaita/32x32/places");
  tree.folder("data/icons/Adwaita/16x16/mimetypes").folder("data/icons/Adwaita/32x32/mimetypes").folder("folder");
  writeText(tree.path("data/mime/globs2"), "50:text/plain:*.txt\n50:image/png:*.png\n50:image/x-outline:*.outline\n");
  static const char kMagic[] = "MIME-Magic\0\n[50:image/png]\n>0=\0\4\x89PNG\n";
  writeText(tree.path("data/mime/magic"), std::string(kMagic, sizeof kMagic - 1));
  writeText(tree.path("data/mime/generic-icons"), "text/plain:text-x-generic\n");
  writeText(tree.path("data/icons/Adwaita/index.theme"),
            "[Icon Theme]\nName=Adwaita\nDirectories=16x16/places,32x32/places,16x16/mimetypes,32x32/mimetypes\n\n"
            "[16x16/places]\nSize=16\nType=Fixed\n\n[32x32/places]\nSize=32\nType=Fixed\n\n"
            "[16x16/mimetypes]\nSize=16\nType=Fixed\n\n[32x32/mimetypes]\nSize=32\nType=Fixed\n");
  writeHalfIcon(tree.path("data/icons/Adwaita/16x16/places/folder.png"), 16, kSmallFolder);
  writeHalfIcon(tree.path("data/icons/Adwaita/32x32/places/folder.png"), 32, kLargeFolder);
  writeHalfIcon(tree.path("data/icons/Adwaita/16x16/mimetypes/text-x-generic.png"), 16, kSmallText);
  writeHalfIcon(tree.path("data/icons/Adwaita/32x32/mimetypes/text-x-generic.png"), 32, kLargeText);
  writeHalfIcon(tree.path("data/icons/Adwaita/32x32/mimetypes/image-png.png"), 32, kLargePng);
  // Colour everywhere, alpha nowhere: the icon is its image and a mask showing all the background.
  writePng(tree.path("data/icons/Adwaita/32x32/mimetypes/image-x-outline.png"), 32,
           std::vector<uint32_t>(32 * 32, kOutline));
  writeText(outlineFile(), "an outline\n");
  writeText(textFile(), "some notes\n");
  writeText(pngWithoutExtension(), "\x89PNG\r\n\x1a\n not really a picture");
  writeIconFile(iconFile());
  if (mkfifo(pipe().c_str(), 0600) != 0) ADD_FAILURE() << "cannot make " << pipe();
  savedDataDirs_ = saved("XDG_DATA_DIRS");
  savedDataHome_ = saved("XDG_DATA_HOME");
  savedHome_ = saved("HOME");
  setenv("XDG_DATA_DIRS", tree.path("data").c_str(), 1);
  setenv("XDG_DATA_HOME", tree.path("no data").c_str(), 1);
  setenv("HOME", tree.path().c_str(), 1);
  PluginTest::SetUp();
}

void IconTest::TearDown() {
  // The host stops while its files and variables still exist.
  PluginTest::TearDown();
  restore("XDG_DATA_DIRS", savedDataDirs_);
  restore("XDG_DATA_HOME", savedDataHome_);
  restore("HOME", savedHome_);
  tree_.reset();
}

}  // namespace icons_test
